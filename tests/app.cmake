kestrava_add_test(app_connect_test SOURCES app_connect_test.cpp LIBS kestrava_app kestrava_test_prompts)
kestrava_add_test(pages_settingsfile_test SOURCES pages_settingsfile_test.cpp LIBS kestrava_pages)
kestrava_add_test(app_mainwindow_test SOURCES app_mainwindow_test.cpp LIBS kestrava_app kestrava_test_prompts Qt6::Test)

# Not a test: pictures of the windows and dialogs (scripts/screenshots).
add_executable(kestrava-screenshots screenshot_tour.cpp)
target_link_libraries(kestrava-screenshots PRIVATE kestrava_app kestrava_test_support kestrava_test_prompts kestrava_warnings)
kestrava_add_test(lineloss_test SOURCES lineloss_test.cpp LIBS kestrava_app kestrava_test_prompts)
kestrava_add_test(ui_errorform_test SOURCES ui_errorform_test.cpp LIBS kestrava_ui kestrava_test_prompts)
kestrava_add_test(app_progress_test SOURCES app_progress_test.cpp LIBS kestrava_app kestrava_test_prompts)
kestrava_add_test(ui_keyfilter_test SOURCES ui_keyfilter_test.cpp LIBS kestrava_ui Qt6::Test)
kestrava_add_test(app_gate_connect_test SOURCES app_gate_connect_test.cpp LIBS kestrava_app kestrava_test_prompts)
kestrava_add_test(app_chooser_test SOURCES app_chooser_test.cpp LIBS kestrava_app Qt6::Test)
