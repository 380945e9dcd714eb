# Arbitrary files loaded into every page.
kestrava_add_fuzz_target(fuzz_settings_file SOURCES fuzz_settings_file.cpp LIBS kestrava_app)
