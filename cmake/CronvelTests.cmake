# cronvel_gtest(<name> [MOTOR] SOURCES ... LIBS ...): one GoogleTest executable per unit, run by ctest.
# MOTOR marks a suite that stores data: test.sh runs it once more on the PostgreSQL server (label "motor").
function(cronvel_gtest name)
    cmake_parse_arguments(T "MOTOR" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300)
    if(T_MOTOR)
        set_tests_properties(${name} PROPERTIES LABELS motor)
    endif()
endfunction()

# cronvel_qtest(<name> [MOTOR] SOURCES ... LIBS ...): one Qt Test executable per window unit, offscreen.
function(cronvel_qtest name)
    cmake_parse_arguments(T "MOTOR" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE ${T_LIBS} Qt6::Test)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300)
    if(T_MOTOR)
        set_tests_properties(${name} PROPERTIES LABELS motor)
    endif()
endfunction()
