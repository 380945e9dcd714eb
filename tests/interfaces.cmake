# The programs' outside interfaces: --help and --version of both without a display, kestrava-cli's --json.
kestrava_add_test(interfaces_test SOURCES interfaces_test.cpp ${PROJECT_SOURCE_DIR}/packaging/icon.qrc
    LIBS kestrava_cli kestrava_app kestrava_sim kestrava_version)
target_compile_definitions(interfaces_test PRIVATE KESTRAVA_CLI_PATH="$<TARGET_FILE:kestrava-cli>"
    KESTRAVA_CONFIG_PATH="$<TARGET_FILE:kestrava-config>")
add_dependencies(interfaces_test kestrava-cli kestrava-config)
