// sup-db: creates and fills the shared database of the purchasing module.
//
//   sup-db init DB                creates the tables (idempotent)
//   sup-db seed --demo DB         writes the demo purchasing centre (replaces all data)
//   sup-db seed --scale N DB      adds one quotation of N items for benchmarks
//
// DB is a SQLite file (a path, or "sqlite:PATH") or a PostgreSQL database
// ("postgresql://user:password@host:port/name").
//
// The demo's dates follow today's weeks, so that its quotations look current;
// "--date YYYY-MM-DD" after "seed" fixes that reference day (the same day always
// writes the same database).
//
// Exit codes: 0 done, 1 the database failed, 2 wrong usage.

#include <appserver/db/Schema.h>
#include <appserver/db/Seed.h>
#include <host/core/Database.h>
#include <host/core/Exceptions.h>

#include <QCoreApplication>
#include <QDate>
#include <QSqlQuery>
#include <QStringList>
#include <QTextStream>
#include <QUrl>

#include <exception>
#include <functional>

namespace {

constexpr int kDone = 0;
constexpr int kFailed = 1;
constexpr int kBadUsage = 2;

QTextStream& out()
{
    static QTextStream stream(stdout);
    return stream;
}

QTextStream& err()
{
    static QTextStream stream(stderr);
    return stream;
}

int usage(const QString& problem)
{
    err() << problem << '\n'
          << "Uso:\n"
          << "  sup-db init BANCO                cria as tabelas do banco de dados\n"
          << "  sup-db seed --demo BANCO         grava os dados de demonstração "
             "(substitui os dados existentes)\n"
          << "  sup-db seed --scale N BANCO      acrescenta uma cotação de N itens\n"
          << "BANCO é um arquivo SQLite (caminho ou sqlite:CAMINHO) ou um banco PostgreSQL\n"
          << "(postgresql://usuario:senha@servidor:porta/nome).\n"
          << "Em \"seed\", --date AAAA-MM-DD fixa o dia de referência das datas (padrão: hoje).\n";
    err().flush();
    return kBadUsage;
}

// The connection string of a database named on the command line: a URL as it is, any
// other text the path of a SQLite file.
QString connectionString(const QString& database)
{
    if (database.startsWith(QLatin1String("postgresql://")) ||
        database.startsWith(QLatin1String("sqlite:")))
        return database;
    return QStringLiteral("sqlite:") + database;
}

// The database as the messages name it: never with its password.
QString shown(const QString& database)
{
    if (!database.startsWith(QLatin1String("postgresql://")))
        return database;
    QUrl url(database);
    url.setPassword(QString());
    return url.toString();
}

// Opens the database and runs the command; reports failures in Portuguese.
int withDatabase(const QString& path, const std::function<QString(host::Database&)>& command)
{
    try {
        host::Database db(connectionString(path));
        out() << command(db) << '\n';
        out().flush();
        return kDone;
    } catch (const host::Exception& e) {
        err() << "Falha: " << e.message() << '\n';
    } catch (const std::exception& e) {
        err() << "Falha: " << QString::fromLocal8Bit(e.what()) << '\n';
    }
    err().flush();
    return kFailed;
}

int itemCount(host::Database& db, const QString& number)
{
    QSqlQuery query(db.sql());
    query.prepare(QStringLiteral("SELECT COUNT(*) FROM ITEMCOLE WHERE NRCOLEPRECO = ?"));
    query.bindValue(0, number);
    return query.exec() && query.next() ? query.value(0).toInt() : 0;
}

int runInit(const QStringList& args)
{
    if (args.size() != 1)
        return usage(QStringLiteral("Informe o banco de dados."));
    const QString path = args[0];
    return withDatabase(path, [&](host::Database& db) {
        appserver::db::createSchema(db);
        return QStringLiteral("Banco de dados %1 pronto (esquema versão %2).")
            .arg(shown(path))
            .arg(appserver::db::schemaVersion(db));
    });
}

int runSeed(QStringList args)
{
    QDate reference = QDate::currentDate();
    const qsizetype dateAt = args.indexOf(QStringLiteral("--date"));
    if (dateAt >= 0) {
        reference = dateAt + 1 < args.size() ? QDate::fromString(args[dateAt + 1], Qt::ISODate)
                                             : QDate();
        if (!reference.isValid())
            return usage(QStringLiteral("Data de referência inválida: use --date AAAA-MM-DD."));
        args.remove(dateAt, 2);
    }
    if (args.size() == 2 && args[0] == u"--demo") {
        const QString path = args[1];
        return withDatabase(path, [&](host::Database& db) {
            appserver::db::seedDemo(db, reference);
            return QStringLiteral("Dados de demonstração gravados em %1.\n"
                                  "Compradores: ANA.CARVALHO, CARLOS.NUNES, DANIELA.LIMA; gerente: "
                                  "FERNANDA.LUZ; filial 0001; senha \"demo\".")
                .arg(shown(path));
        });
    }
    if (args.size() == 3 && args[0] == u"--scale") {
        bool ok = false;
        const int items = args[1].toInt(&ok);
        if (!ok || items <= 0)
            return usage(QStringLiteral("Número de itens inválido: \"%1\". Informe um inteiro "
                                        "positivo.")
                             .arg(args[1]));
        const QString path = args[2];
        return withDatabase(path, [&](host::Database& db) {
            const QString number = appserver::db::seedScale(db, items, reference);
            return QStringLiteral("Cotação %1 gravada em %2 com %3 itens.")
                .arg(number, shown(path))
                .arg(itemCount(db, number));
        });
    }
    return usage(QStringLiteral("Opções de \"seed\" inválidas."));
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty())
        return usage(QStringLiteral("Informe um comando."));
    const QString command = args.takeFirst();
    if (command == u"init")
        return runInit(args);
    if (command == u"seed")
        return runSeed(args);
    return usage(QStringLiteral("Comando desconhecido: \"%1\".").arg(command));
}
