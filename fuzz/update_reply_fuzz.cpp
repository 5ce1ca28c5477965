// libFuzzer target: any bytes as the update server's reply, through the
// body parser, and as an update url, through the url splitter and the
// request built from its parts.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/web.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // At most three characters of UTF-8: never more than 12 bytes.
    if (vantor::ReplyBody(text).size() > 12) std::abort();
    // The real exchange cuts the reply to its buffer; parse that cut as well.
    if (size > static_cast<size_t>(vantor::kWebBufferBytes))
        (void)vantor::ReplyBody(text.substr(0, vantor::kWebBufferBytes));
    const vantor::WebTarget target = vantor::SplitUrl(text);
    if (target.path.empty() || target.path.front() != '/') std::abort();
    (void)vantor::WebRequest(target, "");
    return 0;
}
