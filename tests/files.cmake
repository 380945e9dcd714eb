# The files the programs write: full disks, modes, the trace's name, backups at once, planted links, the
# simulator's link, the window's question when a backup cannot be saved.
kestrava_add_test(files_test SOURCES files_test.cpp LIBS kestrava_cli kestrava_app kestrava_test_prompts)
target_compile_definitions(files_test PRIVATE KESTRAVA_CLI_PATH="$<TARGET_FILE:kestrava-cli>"
    KESTRAVA_SIM_EXE="$<TARGET_FILE:kestrava-sim>")
add_dependencies(files_test kestrava-cli kestrava-sim)
# The pages' settings tables name the lines the dependent settings compare.
kestrava_add_test(settings_table_test SOURCES settings_table_test.cpp LIBS kestrava_core)
