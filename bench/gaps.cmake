# A tool, not a benchmark (no _bench in its name: scripts/bench does not run it).
kestrava_add_bench(frame_gaps SOURCES frame_gaps.cpp LIBS kestrava_app)
