// sup-appserver: the application server of the purchasing module. Answers the remote
// calls of the desktop clients over HTTP on the shared database.
//
//   sup-appserver --db sqlite:ARQUIVO [--listen 127.0.0.1] [--port 8211] [--workers N]
//                 [--max-body BYTES] [--idle-minutes M]
//
// Listens on the loopback unless told otherwise. Prints one line when it listens, then one
// line per call on the standard error (method, operator, milliseconds, status). SIGINT or
// SIGTERM stop it after the running calls have been answered.
//
// Exit codes: 0 stopped, 1 could not start (database, port), 2 wrong usage.

#include <appserver/db/Schema.h>
#include <appserver/http/HttpServer.h>
#include <appserver/modules/Modules.h>
#include <appserver/rpc/Service.h>
#include <host/core/Database.h>
#include <host/core/Exceptions.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QStringList>
#include <QUrl>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <mutex>
#include <optional>
#include <unistd.h>

namespace {

constexpr int kStopped = 0;
constexpr int kFailed = 1;
constexpr int kBadUsage = 2;

struct Options
{
    QString connectionString;
    appserver::http::HttpServerOptions http;
    std::optional<qint64> maxBody;
    std::optional<int> idleMinutes;
};

void printLine(FILE* stream, const QString& line)
{
    static std::mutex mutex;
    const QByteArray text = line.toUtf8() + '\n';
    std::lock_guard lock(mutex);
    std::fwrite(text.constData(), 1, size_t(text.size()), stream);
    std::fflush(stream);
}

int usage(const QString& problem)
{
    const appserver::http::HttpServerOptions http;
    const appserver::rpc::ServiceConfig service;
    printLine(
        stderr,
        problem +
            QStringLiteral("\nUso:\n"
                           "  sup-appserver --db sqlite:ARQUIVO [opções]\n"
                           "Opções:\n"
                           "  --listen ENDEREÇO      endereço onde escutar (padrão: %1)\n"
                           "  --port PORTA           porta (padrão: %2; 0 escolhe uma livre)\n"
                           "  --workers N            chamadas atendidas ao mesmo tempo "
                           "(padrão: %3)\n"
                           "  --max-body BYTES       tamanho máximo de uma chamada "
                           "(padrão: %4)\n"
                           "  --idle-minutes M       minutos sem uso até a sessão expirar "
                           "(padrão: %5)")
                .arg(http.address)
                .arg(http.port)
                .arg(http.workers)
                .arg(service.maxBody)
                .arg(
                    std::chrono::duration_cast<std::chrono::minutes>(service.idleTimeout).count()));
    return kBadUsage;
}

// A whole number within [low, high], or nothing.
std::optional<qint64> number(const QString& text, qint64 low, qint64 high)
{
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    if (!ok || value < low || value > high)
        return std::nullopt;
    return value;
}

// Reads the command line into `options`; returns an error text, empty when all is well.
QString parse(const QStringList& args, Options& options)
{
    for (qsizetype i = 0; i < args.size(); i += 2) {
        const QString& name = args[i];
        static const QStringList known = {"--db",      "--listen",   "--port",
                                          "--workers", "--max-body", "--idle-minutes"};
        if (!known.contains(name))
            return QStringLiteral("Opção desconhecida: \"%1\".").arg(name);
        if (i + 1 >= args.size())
            return QStringLiteral("Falta o valor de %1.").arg(name);
        const QString& value = args[i + 1];
        if (name == u"--db") {
            if (!(value.startsWith(u"sqlite:") && value.size() > 7) &&
                !value.startsWith(u"postgresql://"))
                return QStringLiteral("Banco de dados inválido: \"%1\". Use --db sqlite:ARQUIVO "
                                      "ou --db postgresql://USUARIO:SENHA@SERVIDOR:PORTA/BANCO.")
                    .arg(value);
            options.connectionString = value;
        } else if (name == u"--listen") {
            if (value.trimmed().isEmpty())
                return QStringLiteral("Informe o endereço em --listen.");
            options.http.address = value.trimmed();
        } else if (name == u"--port") {
            const auto port = number(value, 0, 65535);
            if (!port)
                return QStringLiteral("Porta inválida: \"%1\". Informe um número de 0 a 65535.")
                    .arg(value);
            options.http.port = int(*port);
        } else if (name == u"--workers") {
            const auto workers = number(value, 1, 1024);
            if (!workers)
                return QStringLiteral("Número de atendentes inválido: \"%1\". Informe um número "
                                      "de 1 a 1024.")
                    .arg(value);
            options.http.workers = int(*workers);
        } else if (name == u"--max-body") {
            options.maxBody = number(value, 1, std::numeric_limits<qint64>::max());
            if (!options.maxBody)
                return QStringLiteral("Tamanho máximo inválido: \"%1\". Informe um número "
                                      "positivo de bytes.")
                    .arg(value);
        } else if (name == u"--idle-minutes") {
            const auto minutes = number(value, 1, 60 * 24 * 365);
            if (!minutes)
                return QStringLiteral("Tempo de sessão inválido: \"%1\". Informe um número "
                                      "positivo de minutos.")
                    .arg(value);
            options.idleMinutes = int(*minutes);
        }
    }
    if (options.connectionString.isEmpty())
        return QStringLiteral("Informe o banco de dados com --db sqlite:ARQUIVO.");
    return {};
}

// The database as messages name it: a PostgreSQL URL without its password.
QString shownDatabase(const QString& connectionString)
{
    if (!connectionString.startsWith(u"postgresql://"))
        return connectionString;
    QUrl url(connectionString);
    url.setPassword(QString());
    return url.toString();
}

// The database must exist and hold the system's tables; the server never creates them.
QString checkDatabase(const QString& connectionString)
{
    const bool file = connectionString.startsWith(u"sqlite:");
    const QString path = file ? connectionString.mid(7) : shownDatabase(connectionString);
    if (file && !QFileInfo(path).isFile())
        return QStringLiteral("Arquivo do banco de dados não encontrado: %1.").arg(path);
    try {
        host::Database db(connectionString);
        if (!appserver::db::hasSchema(db))
            return QStringLiteral("O banco de dados %1 não tem as tabelas do sistema; crie-as "
                                  "com \"sup-db init %1\".")
                .arg(path);
    } catch (const host::Exception& e) {
        return e.message();
    }
    return {};
}

// Signals only write to this pipe; the main thread reads it and stops the server.
int stopPipe[2] = {-1, -1};

extern "C" void onStopSignal(int)
{
    const char byte = 1;
    const int saved = errno;
    [[maybe_unused]] const ssize_t written = ::write(stopPipe[1], &byte, 1);
    errno = saved;
}

bool installStopSignals()
{
    if (::pipe(stopPipe) != 0)
        return false;
    struct sigaction action = {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    return sigaction(SIGINT, &action, nullptr) == 0 && sigaction(SIGTERM, &action, nullptr) == 0;
}

void waitForStopSignal()
{
    char byte = 0;
    while (::read(stopPipe[0], &byte, 1) < 0 && errno == EINTR) {
    }
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    Options options;
    const QString problem = parse(QCoreApplication::arguments().mid(1), options);
    if (!problem.isEmpty())
        return usage(problem);

    const QString databaseProblem = checkDatabase(options.connectionString);
    if (!databaseProblem.isEmpty()) {
        printLine(stderr, QStringLiteral("Falha: ") + databaseProblem);
        return kFailed;
    }
    if (!installStopSignals()) {
        printLine(stderr, QStringLiteral("Falha: não foi possível tratar os sinais de parada."));
        return kFailed;
    }

    appserver::rpc::ServiceConfig config;
    config.connectionString = options.connectionString;
    if (options.maxBody)
        config.maxBody = *options.maxBody;
    if (options.idleMinutes)
        config.idleTimeout = std::chrono::minutes(*options.idleMinutes);
    config.log = [](const QString& line) {
        printLine(stderr, QDateTime::currentDateTime().toString(Qt::ISODate) + u' ' + line);
    };
    appserver::rpc::Service service(config, appserver::modules::allMethods());
    appserver::http::HttpServer server(service, options.http);
    try {
        server.start();
    } catch (const host::Exception& e) {
        printLine(stderr, QStringLiteral("Falha: ") + e.message());
        return kFailed;
    }
    printLine(stdout, QStringLiteral("sup-appserver escutando em http://%1:%2 (banco %3)")
                          .arg(server.address())
                          .arg(server.port())
                          .arg(shownDatabase(options.connectionString)));

    waitForStopSignal();
    printLine(stderr, QStringLiteral("Parada pedida: aguardando as chamadas em andamento..."));
    server.stop();
    printLine(stderr, QStringLiteral("sup-appserver encerrado."));
    return kStopped;
}
