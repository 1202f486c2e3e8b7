# TARVELO_SANITIZE=ON builds every target of the tree, the program, its libraries and the tests,
# with AddressSanitizer (with LeakSanitizer) and UndefinedBehaviorSanitizer. An undefined
# behaviour stops the program at once instead of being reported and passed over, so that a test
# fails on it. scripts/test runs the whole suite once more in such a build (build-sanitize/).
option(TARVELO_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

if(TARVELO_SANITIZE)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
        message(FATAL_ERROR "TARVELO_SANITIZE needs g++ or clang++, not ${CMAKE_CXX_COMPILER_ID}")
    endif()
    set(TARVELO_SANITIZE_FLAGS
        -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_compile_options(${TARVELO_SANITIZE_FLAGS})
    add_link_options(${TARVELO_SANITIZE_FLAGS})
endif()
