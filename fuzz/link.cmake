# Arbitrary module output fed to the response reader (through commands) and to both event readers.
kestrava_add_fuzz_target(fuzz_module_output SOURCES fuzz_module_output.cpp LIBS kestrava_link)
