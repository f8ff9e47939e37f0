/*
 * Checks Gancho, a callable whose function sustituir swaps in for as long as the returned
 * Sustitucion lives. Nested swaps undo in reverse order, an empty Gancho tests false, and a moved
 * Sustitucion restores only once, when its last holder is destroyed.
 */
#include "shell/gancho.h"

#include <QString>
#include <gtest/gtest.h>

#include <optional>

TEST(Gancho, UnaSustitucionDuraLoQueSuAmbitoYDevuelveLaAnterior) {
    Gancho<int(int)> doble([](int x) { return 2 * x; });
    EXPECT_EQ(doble(4), 8);
    {
        const auto s = doble.sustituir([](int x) { return x + 1; });
        EXPECT_EQ(doble(4), 5);
        {
            const auto t = doble.sustituir([](int) { return 0; });
            EXPECT_EQ(doble(4), 0);
        }
        EXPECT_EQ(doble(4), 5);
    }
    EXPECT_EQ(doble(4), 8);
}

TEST(Gancho, VacioHastaQueSeSustituye) {
    Gancho<QString(const QString&)> busqueda;
    EXPECT_FALSE(busqueda);
    {
        const auto s = busqueda.sustituir([](const QString& t) { return t + "!"; });
        ASSERT_TRUE(busqueda);
        EXPECT_EQ(busqueda("CRIADORES"), "CRIADORES!");
    }
    EXPECT_FALSE(busqueda);
}

// Moved into a longer-lived holder (a form's member), it restores once, when the holder lets go.
TEST(Gancho, MovidaRestauraUnaSolaVez) {
    Gancho<int()> alto([] { return 600; });
    std::optional<Gancho<int()>::Sustitucion> guardada;
    {
        auto s = alto.sustituir([] { return 1024; });
        // The moved-from s leaves scope here without restoring, so 1024 holds until guardada is
        // reset.
        guardada.emplace(std::move(s));
    }
    EXPECT_EQ(alto(), 1024);
    guardada.reset();
    EXPECT_EQ(alto(), 600);
}
