#include <gtest/gtest.h>
TEST(Cups, Pendiente) {
    GTEST_SKIP() << "pendiente";
}
