# The generation-3 connections: the Endpoint and Connecting pages, the device search and the pairing wizard.
kestrava_add_test(search_gen3_test SOURCES search_gen3_test.cpp LIBS kestrava_pages kestrava_test_prompts Qt6::Test)
kestrava_add_test(pages_endpoint_test SOURCES pages_endpoint_test.cpp LIBS kestrava_pages kestrava_test_prompts Qt6::Test)
kestrava_add_test(pages_connecting_test SOURCES pages_connecting_test.cpp LIBS kestrava_pages kestrava_test_prompts Qt6::Test)
kestrava_add_test(app_gen3_connections_test SOURCES app_gen3_connections_test.cpp LIBS kestrava_app kestrava_test_prompts Qt6::Test)

# The device searches of both generations on their own, without any widget: the core library only.
kestrava_add_test(search_core_test SOURCES search_core_test.cpp LIBS kestrava_core)
