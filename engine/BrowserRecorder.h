#pragma once
// Records every address the app asks the browser to open and logs it, then passes it to the
// real browser if there is one (headless runs have none). The script driver reads the record.

#include <string>
#include <vector>

#include "Devices.h"
#include "Log.h"

namespace cz {

class BrowserRecorder : public Browser {
public:
    explicit BrowserRecorder(Browser* real = nullptr) : real_(real) {}
    void openUrl(const std::string& url) override {
        opened.push_back(url);
        Log::info("Abrir en el navegador: " + url);
        if (real_) real_->openUrl(url);
    }
    std::vector<std::string> opened;

private:
    Browser* real_;
};

}  // namespace cz
