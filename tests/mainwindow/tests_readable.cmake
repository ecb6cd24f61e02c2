# Every panel and window laid out in both languages, at two screen sizes and
# in each command-line mode, with nothing a user reads cut or covered: in the
# default display font, and (test_readable_fonts) in larger and smaller
# display fonts a user saved.
pelkar_add_test(test_readable SOURCES test_readable.cpp readable_check.cpp readable_check.h main_window_fixture.h
  LIBS pelkar_mainwindow pelkar_fakeqvif pelkar_views pelkar_fake_instrument
  TIMEOUT 900)
get_test_property(test_readable ENVIRONMENT readable_env)
set_property(TEST test_readable APPEND PROPERTY ENVIRONMENT "GTEST_FILTER=ModesAndLanguages/*")
add_test(NAME test_readable_fonts COMMAND test_readable --gtest_filter=DisplayFonts/*)
set_tests_properties(test_readable_fonts PROPERTIES TIMEOUT 900 ENVIRONMENT "${readable_env}")
