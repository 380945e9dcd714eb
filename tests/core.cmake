# The configuration without a window: its command thread.
kestrava_add_test(core_command_thread_test SOURCES core_command_thread_test.cpp LIBS kestrava_core)
