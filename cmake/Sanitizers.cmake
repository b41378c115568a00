# A sanitizer build runs the tests once under the checks, so it is built for compiling speed:
# -O1 (what the sanitizers' own documents advise) and line tables only (-g1), which keep every
# report's stack with file and line but skip the variable locations that cost most of the time.
if(NOT TOVREL_SANITIZE)
    return()
endif()
set(sanitizers ${TOVREL_SANITIZE})
# Undefined behaviour is checked together with the address checks: both cost little more than
# one of them, and neither can be combined with the thread sanitizer. A finding ends the test,
# so that it cannot pass unnoticed.
if(TOVREL_SANITIZE STREQUAL "address")
    set(sanitizers "address,undefined")
    add_compile_options(-fno-sanitize-recover=undefined)
endif()
add_compile_options(-fsanitize=${sanitizers} -fno-omit-frame-pointer -O1 -g1)
add_link_options(-fsanitize=${sanitizers})
