#pragma once

// The two database engines a test of the database runs on: the program's SQLite file, and the
// private PostgreSQL server that test.sh starts (tests/pg/servidor-pruebas.sh) and names in the
// KORA_PG_* variables. Without that server the PostgreSQL cases are skipped with the reason.

#include "conexion.h"
#include "esquemaprueba.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <string>

enum class MotorPrueba { SQLite, PostgreSQL };

inline std::string NombreMotor(const ::testing::TestParamInfo<MotorPrueba>& i) {
    return i.param == MotorPrueba::SQLite ? "SQLite" : "PostgreSQL";
}

#define KORA_AMBOS_MOTORES(Suite)                                                                  \
    INSTANTIATE_TEST_SUITE_P(Motores, Suite,                                                       \
                             ::testing::Values(MotorPrueba::SQLite, MotorPrueba::PostgreSQL),      \
                             NombreMotor)

// The test server's settings for a database of it.
inline Conexion::Servidor ServidorDePrueba(const QString& base) {
    Conexion::Servidor s;
    s.servidor = qEnvironmentVariable("KORA_PG_SERVIDOR");
    s.puerto = qEnvironmentVariableIntValue("KORA_PG_PUERTO");
    s.usuario = qEnvironmentVariable("KORA_PG_USUARIO");
    s.base = base;
    return s;
}

// A fresh, empty database of one engine: a file in a temporary folder, or a database of its own
// on the test server (dropped at the end). Every connection opened with abrir() sees the same one,
// as two workstations would.
class BaseDeMotor {
public:
    explicit BaseDeMotor(MotorPrueba motor) : motor_(motor) {
        if (motor_ == MotorPrueba::SQLite)
            return;
        if (qEnvironmentVariableIsEmpty("KORA_PG_SERVIDOR")) {
            motivo_ = "no hay servidor PostgreSQL de pruebas (KORA_PG_SERVIDOR sin definir; "
                      "test.sh lo arranca con tests/pg/servidor-pruebas.sh)";
            return;
        }
        static QAtomicInt contador;
        base_ = QStringLiteral("kora_%1_%2")
                    .arg(QCoreApplication::applicationPid())
                    .arg(contador.fetchAndAddRelaxed(1));
        QString error;
        if (!administrar(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0").arg(base_),
                         &error)) {
            motivo_ = "el servidor PostgreSQL de pruebas no responde: " + error.toStdString();
            base_.clear();
        }
    }
    ~BaseDeMotor() {
        if (!base_.isEmpty())
            administrar(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(base_));
    }
    BaseDeMotor(const BaseDeMotor&) = delete;
    BaseDeMotor& operator=(const BaseDeMotor&) = delete;

    // Empty when the engine can be used; otherwise why not (the test skips with it).
    const std::string& motivo() const { return motivo_; }
    MotorPrueba motor() const { return motor_; }
    QString archivo() const { return dir_.filePath("ENVIOQVR.sqlite"); }
    QString carpeta() const { return dir_.path(); }
    Conexion::Servidor servidor() const { return ServidorDePrueba(base_); }

    // Opens a connection on this database, laying the schema when it is missing.
    void abrir(Conexion& c, const QString& esquema = EsquemaPrograma()) const {
        if (motor_ == MotorPrueba::SQLite)
            c.abrir(archivo(), esquema);
        else
            c.abrirServidor(servidor(), esquema);
    }

    // Runs one statement on the server's maintenance database.
    static bool administrar(const QString& sql, QString* error = nullptr) {
        bool bien = false;
        {
            QSqlDatabase bd =
                QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("kora_admin"));
            const Conexion::Servidor s = ServidorDePrueba(QStringLiteral("postgres"));
            bd.setHostName(s.servidor);
            bd.setPort(s.puerto);
            bd.setUserName(s.usuario);
            bd.setDatabaseName(s.base);
            bd.setConnectOptions(QStringLiteral("connect_timeout=5"));
            if (bd.open()) {
                QSqlQuery q(bd);
                bien = q.exec(sql);
                if (!bien && error)
                    *error = q.lastError().text();
            } else if (error) {
                *error = bd.lastError().text();
            }
            bd.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("kora_admin"));
        return bien;
    }

private:
    MotorPrueba motor_;
    QTemporaryDir dir_;
    QString base_;
    std::string motivo_;
};

// Skips the current test when its engine cannot be used, saying why.
#define KORA_EXIGIR_MOTOR(base)                                                                    \
    do {                                                                                           \
        if (!(base).motivo().empty())                                                              \
            GTEST_SKIP() << (base).motivo();                                                       \
    } while (0)
