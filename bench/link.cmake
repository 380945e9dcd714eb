kestrava_add_bench(link_bench SOURCES link_bench.cpp LIBS kestrava_link)
