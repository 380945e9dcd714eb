# The configuration without a window: its command thread.
kestrava_add_test(core_command_thread_test SOURCES core_command_thread_test.cpp LIBS kestrava_core)
# The module's configuration on the core alone: no widgets, no platform (a main of its own).
add_executable(core_configuration_test core_configuration_test.cpp support/CoreTestMain.cpp)
target_link_libraries(core_configuration_test PRIVATE kestrava_core kestrava_test_support GTest::gtest
    kestrava_warnings)
gtest_discover_tests(core_configuration_test DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120)
# The values a production run gives each unit, and its log.
add_executable(unit_values_test unit_values_test.cpp support/CoreTestMain.cpp)
target_link_libraries(unit_values_test PRIVATE kestrava_core kestrava_test_support GTest::gtest kestrava_warnings)
gtest_discover_tests(unit_values_test DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120)
# The production run's engine in this process: the ports found and those that appear, its signals.
kestrava_add_test(core_batch_test SOURCES core_batch_test.cpp LIBS kestrava_core)
