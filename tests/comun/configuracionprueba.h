#pragma once

#include <QTemporaryDir>
#include <gtest/gtest.h>

// A test with its own configuration folder: KORAocxConfig.ini and the registry store of the test
// live in a temporary folder that goes with the test.
class ConfiguracionPrueba : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(config.isValid());
        qputenv("KORA_CONFIG_DIR", config.path().toUtf8());
    }
    void TearDown() override { qunsetenv("KORA_CONFIG_DIR"); }

    QTemporaryDir config;
};
