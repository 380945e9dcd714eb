# The Other, Power save and Power mode table pages: each page against the simulator, the pages together
# through the main window, and kestrava-cli carrying their sections.
kestrava_add_test(pages_other_test SOURCES pages_other_test.cpp LIBS kestrava_pages kestrava_test_prompts Qt6::Test)
kestrava_add_test(pages_power_test SOURCES pages_power_test.cpp LIBS kestrava_pages kestrava_test_prompts Qt6::Test)
kestrava_add_test(pages_advanced_window_test SOURCES pages_advanced_window_test.cpp
    LIBS kestrava_app kestrava_test_prompts Qt6::Test)
kestrava_add_test(cli_advanced_test SOURCES cli_advanced_test.cpp LIBS kestrava_app kestrava_test_prompts)
target_compile_definitions(cli_advanced_test PRIVATE KESTRAVA_CLI_PATH="$<TARGET_FILE:kestrava-cli>")
add_dependencies(cli_advanced_test kestrava-cli)
