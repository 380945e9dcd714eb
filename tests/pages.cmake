# Tests of the settings pages against the simulator on a pseudo-terminal.
kestrava_add_test(pages_general_test SOURCES pages_general_test.cpp LIBS kestrava_pages kestrava_test_prompts Qt6::Test)
kestrava_add_test(pages_serial_test SOURCES pages_serial_test.cpp LIBS kestrava_pages kestrava_test_prompts Qt6::Test)
kestrava_add_test(pages_notification_hcm_test SOURCES pages_notification_hcm_test.cpp LIBS kestrava_pages kestrava_test_prompts Qt6::Test)
kestrava_add_test(pages_connection_test SOURCES pages_connection_test.cpp LIBS kestrava_pages kestrava_test_prompts Qt6::Test)
kestrava_add_test(pages_contract_test SOURCES pages_contract_test.cpp LIBS kestrava_pages Qt6::Test)
kestrava_add_test(pages_scan_output_test SOURCES pages_scan_output_test.cpp LIBS kestrava_app kestrava_test_prompts Qt6::Test)
kestrava_add_test(pages_audio_test SOURCES pages_audio_test.cpp LIBS kestrava_app kestrava_test_prompts Qt6::Test)
kestrava_add_test(pages_sync_test SOURCES pages_sync_test.cpp LIBS kestrava_app kestrava_test_prompts Qt6::Test)
# kestrava-cli carrying these pages' sections, as scripts run it.
kestrava_add_test(cli_scan_audio_test SOURCES cli_scan_audio_test.cpp LIBS kestrava_test_support)
target_compile_definitions(cli_scan_audio_test PRIVATE KESTRAVA_CLI_PATH="$<TARGET_FILE:kestrava-cli>")
add_dependencies(cli_scan_audio_test kestrava-cli)
