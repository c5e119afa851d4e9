#include "capture/pointing_device.h"

#include <charconv>

namespace capture {

namespace {

std::string Property(const std::map<std::string, std::string>& properties, const std::string& key) {
    const auto found = properties.find(key);
    return found == properties.end() ? std::string() : found->second;
}

bool IsSet(const InputNode& node, const std::string& key) {
    return Property(node.properties, key) == "1";
}

std::string Unquoted(std::string text) {
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
        return text.substr(1, text.size() - 2);
    return text;
}

// PRODUCT of an input device is "bus/vendor/product/version" in hex without
// leading zeros, e.g. "3/46d/c077/111". A missing or damaged field reads 0.
void ReadProduct(const std::string& product, DeviceInfo& info) {
    std::uint16_t* fields[] = {&info.bus, &info.vendor, &info.product, &info.version};
    const char* p = product.data();
    const char* end = p + product.size();
    for (std::uint16_t* field : fields) {
        unsigned value = 0;
        const auto [next, error] = std::from_chars(p, end, value, 16);
        *field = error == std::errc() && value <= 0xffff ? std::uint16_t(value) : 0;
        p = next;
        while (p < end && *p != '/')
            ++p;
        if (p < end)
            ++p;
    }
}

} // namespace

std::optional<MouseNode> FindMouseNode(const InputNode& node) {
    const std::string name = node.devNode.substr(node.devNode.rfind('/') + 1);
    if (name.rfind("event", 0) != 0 || !IsSet(node, "ID_INPUT_MOUSE"))
        return std::nullopt;
    MouseNode mouse;
    mouse.keyboardToo = IsSet(node, "ID_INPUT_KEY") || IsSet(node, "ID_INPUT_KEYBOARD");
    DeviceInfo& info = mouse.info;
    info.node = node.devNode;
    info.sysPath = node.sysPath;
    // The parent input device holds NAME and PRODUCT; the event device has
    // copies of neither, but udev's own ID_ properties are a fallback when
    // the parent is missing.
    info.name = Unquoted(Property(node.parentProperties, "NAME"));
    if (info.name.empty())
        info.name = Property(node.properties, "ID_MODEL");
    ReadProduct(Property(node.parentProperties, "PRODUCT"), info);
    return mouse;
}

std::optional<DeviceInfo> PointingDevice(const InputNode& node) {
    std::optional<MouseNode> mouse = FindMouseNode(node);
    if (!mouse || mouse->keyboardToo)
        return std::nullopt;
    return std::move(mouse->info);
}

} // namespace capture
