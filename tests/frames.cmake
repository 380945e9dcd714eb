# The frames on the line of whole reads and writes of every simulator profile, against the golden files in
# tests/frames/ (KESTRAVA_RECORD_FRAMES=1 records them again: tests/frames/README.md).
kestrava_add_test(frames_test SOURCES frames_test.cpp LIBS kestrava_app kestrava_test_prompts)
target_compile_definitions(frames_test PRIVATE KESTRAVA_CLI_PATH="$<TARGET_FILE:kestrava-cli>"
    KESTRAVA_FRAMES_DIR="${CMAKE_CURRENT_SOURCE_DIR}/frames")
add_dependencies(frames_test kestrava-cli)
