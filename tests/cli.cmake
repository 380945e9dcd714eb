# A module's own configuration read and written back with kestrava-cli, compared on the simulator's state.
kestrava_add_test(roundtrip_test SOURCES roundtrip_test.cpp LIBS kestrava_pages)
target_compile_definitions(roundtrip_test PRIVATE KESTRAVA_CLI_PATH="$<TARGET_FILE:kestrava-cli>")
add_dependencies(roundtrip_test kestrava-cli)

# kestrava-cli as scripts run it: the built binary as a child process, against the simulator on a pty.
kestrava_add_test(cli_test SOURCES cli_test.cpp LIBS kestrava_cli kestrava_app kestrava_test_prompts)
target_compile_definitions(cli_test PRIVATE KESTRAVA_CLI_PATH="$<TARGET_FILE:kestrava-cli>")
add_dependencies(cli_test kestrava-cli)
# kestrava-cli batch on a station of simulated modules.
kestrava_add_test(cli_batch_test SOURCES cli_batch_test.cpp LIBS kestrava_sim)
target_compile_definitions(cli_batch_test PRIVATE KESTRAVA_CLI_PATH="$<TARGET_FILE:kestrava-cli>")
add_dependencies(cli_batch_test kestrava-cli)
kestrava_add_test(cli_lock_test SOURCES cli_lock_test.cpp LIBS kestrava_link)
target_compile_definitions(cli_lock_test PRIVATE KESTRAVA_CLI_PATH="$<TARGET_FILE:kestrava-cli>")
add_dependencies(cli_lock_test kestrava-cli)
# Text from a module with line ends, controls and other bytes, through every output of the tool.
kestrava_add_test(cli_module_text_test SOURCES cli_module_text_test.cpp LIBS kestrava_pages kestrava_link)
target_compile_definitions(cli_module_text_test PRIVATE KESTRAVA_CLI_PATH="$<TARGET_FILE:kestrava-cli>")
add_dependencies(cli_module_text_test kestrava-cli)

# The tool needs neither Qt Widgets nor Qt Gui: it does not even load them.
if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
    add_test(NAME CliLoadsNoWidgetLibraries
        COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:kestrava-cli>
            -P ${CMAKE_CURRENT_SOURCE_DIR}/support/NoWidgetLibraries.cmake)
endif()
# What the tool prints of the dialogs is what the dialogs say.
kestrava_add_test(cli_dialog_texts_test SOURCES cli_dialog_texts_test.cpp LIBS kestrava_app kestrava_test_prompts)
