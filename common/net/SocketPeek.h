#pragma once
// A look at what the system holds for a socket, without reading it.
#include <QTcpSocket>
#include <cerrno>
#include <sys/socket.h>

namespace qx {

// Whether the peer has closed its end: an orderly close or a reset waits in the system until the socket
// reads it.
inline bool ClosedByPeer(const QTcpSocket& socket) {
    const qintptr descriptor = socket.socketDescriptor();
    if (descriptor < 0)
        return true;
    char byte = 0;
    const ssize_t got = ::recv(static_cast<int>(descriptor), &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    return got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR);
}

} // namespace qx
