#pragma once
// HTTP GET in the browser, through the Fetch API (emscripten_fetch): from the page's own origin,
// or from a host that allows the page by CORS. The browser verifies TLS and follows redirects.
// The body arrives whole in memory and is handed to the sink on the frame after it completed.

#include "engine/HttpClient.h"

namespace cz {

class FetchHttpClient : public HttpClient {
public:
    std::unique_ptr<HttpTransfer> get(const std::string& url, HttpGetOptions options) override;
};

}  // namespace cz
