# Tests of the generation-4 connection pages and device search through the main window, against the
# simulator on a pseudo-terminal.
kestrava_add_test(search_gen4_test SOURCES search_gen4_test.cpp LIBS kestrava_app kestrava_test_prompts Qt6::Test)
kestrava_add_test(pages_gen4_window_test SOURCES pages_gen4_window_test.cpp LIBS kestrava_app kestrava_test_prompts)
# kestrava-cli carrying these pages' sections and the generation-4 search, as scripts run it.
kestrava_add_test(cli_gen4_test SOURCES cli_gen4_test.cpp LIBS kestrava_test_support)
target_compile_definitions(cli_gen4_test PRIVATE KESTRAVA_CLI_PATH="$<TARGET_FILE:kestrava-cli>")
add_dependencies(cli_gen4_test kestrava-cli)
