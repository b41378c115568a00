# Precompiled headers for the units that spend most of their time reading the same headers:
# GoogleTest and gMock in every test, Qt Widgets in the window and its tests. One header is
# compiled per group and reused by the group's targets.
# -DTOVREL_PCH=OFF builds without them (a check that each file includes what it uses).
option(TOVREL_PCH "Precompile the headers every unit of a group reads" ON)

# Standard headers the test programs read in nearly every file.
set(TOVREL_PCH_STD
    <algorithm> <chrono> <cstddef> <cstdint> <filesystem> <functional> <memory> <mutex>
    <optional> <string> <string_view> <system_error> <utility> <vector>)

# Precompiles the given headers for target (a no-op when TOVREL_PCH is off).
function(tovrel_precompile target)
    if(TOVREL_PCH)
        target_precompile_headers(${target} PRIVATE ${ARGN})
        # A header that cannot be used (other macros or flags) is said, not silently re-read.
        target_compile_options(${target} PRIVATE -Winvalid-pch)
    endif()
endfunction()

# Lets target use the header donor precompiled; both must be compiled with the same macros.
function(tovrel_reuse_precompiled target donor)
    if(TOVREL_PCH)
        target_precompile_headers(${target} REUSE_FROM ${donor})
        target_compile_options(${target} PRIVATE -Winvalid-pch)
    endif()
endfunction()
