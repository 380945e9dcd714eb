# Arbitrary files loaded into every page of the configuration (the core alone: no widgets, no platform).
kestrava_add_fuzz_target(fuzz_settings_file SOURCES fuzz_settings_file.cpp LIBS kestrava_core)
# Arbitrary bytes as the units file of a production run.
kestrava_add_fuzz_target(fuzz_units_csv SOURCES fuzz_units_csv.cpp LIBS kestrava_core)
