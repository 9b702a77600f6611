// Saved pages. A file:// address is no request: libcurl would open it with a blocking open and
// read it to its end (a FIFO would block the run for ever, a device never end), and it would
// follow a link that another user planted in a shared folder. It is opened as the icon and the
// template are, and read in HttpReadBody.
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/files/safe_open.h"
#include "platform/http/http_request.h"
#include "platform/text/text.h"

namespace platform {

CURLcode OpenSavedPage(HttpRequest* request, const std::string& path) {
    FileError error;
    request->file = OpenRegularFile(path.c_str(), -1, &error);
    request->path = path;
    if (request->file >= 0) return CURLE_OK;
    request->ownWords = "Couldn't open file " + ShownText(path) + ": " + FileErrorText(error);
    return CURLE_FILE_COULDNT_READ_FILE;  // libcurl's code for a file it cannot read
}

CURLcode ReadSavedPage(HttpRequest* request) {
    while (request->count < request->size) {
        ssize_t n =
            read(request->file, request->buffer + request->count, request->size - request->count);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            int failure = errno;
            request->ownWords =
                "Couldn't read file " + ShownText(request->path) + ": " + std::strerror(failure);
            return CURLE_READ_ERROR;
        }
        request->count += static_cast<std::size_t>(n);
    }
    return CURLE_OK;
}

}  // namespace platform
