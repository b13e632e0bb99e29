#include "platform/qt/QtWebArtworkAccess.h"

#include "RunUntil.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <memory>

namespace brimvale {
namespace {

constexpr qint64 limit = 64 * 1024;

// Answers each request by its path: "/small" a body well under the limit; "/announced" a length
// over the limit and then a trickle; "/unannounced" a body with no length that runs past the limit;
// "/silent" nothing at all. Neither large answer ever ends by itself: only an abort finishes it.
class CoverServer {
public:
    CoverServer()
    {
        EXPECT_TRUE(server_.listen(QHostAddress::LocalHost));
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] { answer(*socket); });
            }
        });
    }

    QUrl url(const char* path) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(QLatin1String(path)));
    }

private:
    static void answer(QTcpSocket& socket)
    {
        const QByteArray request = socket.readAll();
        const QByteArray path = request.split(' ').value(1);
        if (path == "/small") {
            socket.write("HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: 1000\r\n\r\n");
            socket.write(QByteArray(1000, 'x'));
        } else if (path == "/announced") {
            socket.write("HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: " +
                         QByteArray::number(limit + 1) + "\r\n\r\n");
            socket.write(QByteArray(100, 'x'));
        } else if (path == "/unannounced") {
            socket.write("HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nConnection: close\r\n\r\n");
            socket.write(QByteArray(limit * 4, 'x'));
        }
    }

    QTcpServer server_;
};

struct Fetch {
    const char* path;
    std::chrono::milliseconds deadline;
    QNetworkReply::NetworkError error;
};

// A fetch is aborted when its body is larger than the limit, by its announced length or by what
// has arrived, or when it has not finished by the deadline; a small cover in time arrives whole.
TEST(QtWebArtworkAccess, AbortsAFetchLargerThanTheLimitOrSlowerThanTheDeadline)
{
    using namespace std::chrono_literals;
    CoverServer server;
    // A long deadline where the size must stop the fetch: the wait below ends well before it.
    for (const Fetch& fetch :
         {Fetch{"/small", 60s, QNetworkReply::NoError}, Fetch{"/announced", 60s, QNetworkReply::OperationCanceledError},
          Fetch{"/unannounced", 60s, QNetworkReply::OperationCanceledError},
          Fetch{"/silent", 200ms, QNetworkReply::OperationCanceledError}}) {
        SCOPED_TRACE(fetch.path);
        QtWebArtworkAccess factory(limit, fetch.deadline);
        const std::unique_ptr<QNetworkAccessManager> access(factory.create(nullptr));
        const std::unique_ptr<QNetworkReply> reply(access->get(QNetworkRequest(server.url(fetch.path))));
        runUntil([&] { return reply->isFinished(); }, 10s);
        EXPECT_EQ(reply->error(), fetch.error);
        if (fetch.error == QNetworkReply::NoError) {
            EXPECT_EQ(reply->readAll().size(), 1000);
        }
    }
}

} // namespace
} // namespace brimvale
