kestrava_add_test(help_test
    SOURCES help_topics.cpp help_links.cpp help_about.cpp
    LIBS kestrava_app kestrava_test_prompts Qt6::Test)
