# Whole configurations: what a settings file gives the pages, in the window and in kestrava-cli.
kestrava_add_test(config_load_test SOURCES config_load_test.cpp LIBS kestrava_app kestrava_test_prompts)
kestrava_add_test(cli_config_test SOURCES cli_config_test.cpp LIBS kestrava_test_support kestrava_link)
target_compile_definitions(cli_config_test PRIVATE KESTRAVA_CLI_PATH="$<TARGET_FILE:kestrava-cli>")
add_dependencies(cli_config_test kestrava-cli)
