// A class library test taking foundation, written with blanks and brackets.
  #  include <foundation/logs/Log.h>
#include <gtest/gtest.h>
