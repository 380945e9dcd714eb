# Tests of the settings pages against the simulator on a pseudo-terminal.
kestrava_add_test(pages_general_test SOURCES pages_general_test.cpp LIBS kestrava_pages kestrava_test_prompts Qt6::Test)
kestrava_add_test(pages_serial_test SOURCES pages_serial_test.cpp LIBS kestrava_pages kestrava_test_prompts Qt6::Test)
kestrava_add_test(pages_notification_hcm_test SOURCES pages_notification_hcm_test.cpp LIBS kestrava_pages kestrava_test_prompts Qt6::Test)
kestrava_add_test(pages_connection_test SOURCES pages_connection_test.cpp LIBS kestrava_pages kestrava_test_prompts Qt6::Test)
