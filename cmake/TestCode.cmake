# The test programs' own code is compiled for compiling speed: -O1 with line tables only (-g1).
# A failure still shows file and line, and the code under test keeps the build's own flags;
# this halves the time the test files take, most of it spent on variable locations at -O2 -g.
option(TOVREL_QUICK_TEST_CODE "Compile the test programs' own code with -O1 -g1" ON)

# Applies the test code's flags to target.
function(tovrel_test_code target)
    if(TOVREL_QUICK_TEST_CODE)
        target_compile_options(${target} PRIVATE -O1 -g1)
    endif()
endfunction()
