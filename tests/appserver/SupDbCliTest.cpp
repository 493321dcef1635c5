// The sup-db program: commands, exit codes and messages.

#include "DbTestSupport.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct ProgramRun
{
    int exitCode = -1;
    QString out;
    QString err;
};

ProgramRun supDb(const QStringList& args)
{
    QProcess process;
    process.start(QStringLiteral(SUP_DB_PROGRAM), args);
    process.waitForFinished(120000);
    ProgramRun run;
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// The database as the program is told it: a SQLite file by its path, a PostgreSQL
// database by its URL.
QString target(const dbtest::TempDatabase& temp)
{
    return temp.path().isEmpty() ? temp.connectionString() : temp.path();
}

int rowCount(dbtest::TempDatabase& temp, const QString& table)
{
    auto db = temp.reopen();
    return dbtest::scalar(*db, QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt();
}

} // namespace

TEST(SupDbProgram, BadUsageExplainsInPortugueseAndExitsWithTwo)
{
    for (const QStringList& args :
         {QStringList{}, QStringList{"criar", "x.db"}, QStringList{"init"},
          QStringList{"seed", "x.db"}, QStringList{"seed", "--scale", "dez", "x.db"},
          QStringList{"seed", "--scale", "0", "x.db"}}) {
        const ProgramRun run = supDb(args);
        EXPECT_EQ(run.exitCode, 2) << args.join(u' ').toStdString();
        EXPECT_TRUE(run.err.contains(QStringLiteral("Uso:"))) << run.err.toStdString();
    }
    EXPECT_TRUE(supDb({"seed", "--scale", "dez", "x.db"})
                    .err.contains(QStringLiteral("Número de itens inválido")));
}

TEST(SupDbProgram, InitSeedAndScaleWriteTheDatabase)
{
    dbtest::TempDatabase temp;
    const QString path = target(temp);

    const ProgramRun init = supDb({"init", path});
    EXPECT_EQ(init.exitCode, 0) << init.err.toStdString();
    EXPECT_EQ(rowCount(temp, QStringLiteral("COLETAPR")), 0);
    EXPECT_EQ(supDb({"init", path}).exitCode, 0);

    const ProgramRun demo = supDb({"seed", "--demo", path});
    EXPECT_EQ(demo.exitCode, 0) << demo.err.toStdString();
    EXPECT_TRUE(demo.out.contains(QStringLiteral("senha \"demo\"")));
    EXPECT_EQ(rowCount(temp, QStringLiteral("COLETAPR")), 6);

    const ProgramRun scale = supDb({"seed", "--scale", "1200", path});
    EXPECT_EQ(scale.exitCode, 0) << scale.err.toStdString();
    EXPECT_TRUE(scale.out.contains(QStringLiteral("1200 itens"))) << scale.out.toStdString();
    EXPECT_EQ(rowCount(temp, QStringLiteral("COLETAPR")), 7);
}

TEST(SupDbProgram, SeedCreatesTheSchemaOfANewDatabase)
{
    dbtest::TempDatabase temp;
    EXPECT_EQ(supDb({"seed", "--scale", "50", target(temp)}).exitCode, 0);
    EXPECT_GT(rowCount(temp, QStringLiteral("ITEMCOLE")), 50);
}

TEST(SupDbProgram, MessagesNeverShowTheDatabasePassword)
{
    const ProgramRun run =
        supDb({"init", "postgresql://sup:segredo-de-teste@127.0.0.1:1/inexistente"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.startsWith(QStringLiteral("Falha: "))) << run.err.toStdString();
    EXPECT_FALSE((run.out + run.err).contains(QStringLiteral("segredo-de-teste")))
        << run.err.toStdString();
}

TEST(SupDbProgram, FailureExitsWithOne)
{
    QTemporaryDir dir;
    const ProgramRun run =
        supDb({"init", dir.filePath(QStringLiteral("pasta/que/nao/existe/sup.db"))});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.startsWith(QStringLiteral("Falha: "))) << run.err.toStdString();
}

namespace {
QStringList collectionDates(dbtest::TempDatabase& temp)
{
    auto db = temp.reopen();
    return dbtest::rows(*db, QStringLiteral("SELECT NRCOLEPRECO, DTCOLEPREC, DTFINVALCOL FROM "
                                            "COLETAPR ORDER BY NRCOLEPRECO"))
        .replaceInStrings(QStringLiteral("|"), QStringLiteral(" "));
}
} // namespace

TEST(SupDbProgram, AFixedReferenceDayWritesTheSameDemoEveryTime)
{
    dbtest::TempDatabase firstDb;
    dbtest::TempDatabase secondDb;
    const QString first = target(firstDb);
    const QString second = target(secondDb);
    ASSERT_EQ(supDb({"seed", "--date", "2026-03-04", "--demo", first}).exitCode, 0);
    ASSERT_EQ(supDb({"seed", "--demo", second, "--date", "2026-03-04"}).exitCode, 0);
    const QStringList dates = collectionDates(firstDb);
    ASSERT_EQ(dates.size(), 6);
    EXPECT_EQ(dates, collectionDates(secondDb));
    for (const QString& row : dates)
        EXPECT_TRUE(row.contains(QStringLiteral(" 2026-0"))) << row.toStdString();

    const ProgramRun bad = supDb({"seed", "--date", "2026-13-01", "--demo", first});
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_TRUE(bad.err.contains(QStringLiteral("--date"))) << bad.err.toStdString();
}
