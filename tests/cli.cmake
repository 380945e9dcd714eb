# A module's own configuration read and written back with kestrava-cli, compared on the simulator's state.
kestrava_add_test(roundtrip_test SOURCES roundtrip_test.cpp LIBS kestrava_pages)
target_compile_definitions(roundtrip_test PRIVATE KESTRAVA_CLI_PATH="$<TARGET_FILE:kestrava-cli>")
add_dependencies(roundtrip_test kestrava-cli)

# kestrava-cli as scripts run it: the built binary as a child process, against the simulator on a pty.
kestrava_add_test(cli_test SOURCES cli_test.cpp LIBS kestrava_cli kestrava_app kestrava_test_prompts)
target_compile_definitions(cli_test PRIVATE KESTRAVA_CLI_PATH="$<TARGET_FILE:kestrava-cli>")
add_dependencies(cli_test kestrava-cli)
