/*
 * Turns the text of a release feed into a catalog and picks the release to offer from it. parse()
 * walks the JSON from the outside in and returns either a complete catalog or a short text for the
 * first rule broken, so a half-read catalog never gets out. newest() then ranks the items by their
 * parsed order and asks downloadFor() whether a candidate has a download for the machine. Both
 * return pointers into the items they searched, valid only while those stay in place.
 */
#include "core/update_catalog.h"

#include <nlohmann/json.hpp>

namespace quillet {
namespace {

using nlohmann::json;

bool isHex64(const std::string& text)
{
    if (text.size() != 64)
        return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}

bool isHttps(const std::string& url)
{
    // The prefix must stand at position 0 and, being 8 characters long, must be followed by
    // something, so the bare scheme is refused.
    return url.rfind("https://", 0) == 0 && url.size() > 8;
}

// A missing key and a value of another type both give null. The pointer leads into the JSON value,
// so callers copy what they keep.
const std::string* textAt(const json& object, const char* key)
{
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get_ptr<const std::string*>() : nullptr;
}

} // namespace

Expected<UpdateCatalog, std::string> UpdateCatalog::parse(const std::string& payload, const std::string& product)
{
    // With exceptions off, broken JSON comes back as a discarded value, which is not an object and
    // so fails the next test.
    const json root = json::parse(payload, nullptr, false);
    if (!root.is_object())
        return unexpected(std::string("the feed is not readable"));
    const auto format = root.find("feedFormat");
    if (format == root.end() || !format->is_number_integer() || format->get<int>() != 1)
        return unexpected(std::string("the feed's format is unknown"));
    const std::string* productText = textAt(root, "product");
    if (!productText || *productText != product)
        return unexpected(std::string("the feed is for another product"));
    const auto items = root.find("items");
    if (items == root.end() || !items->is_array())
        return unexpected(std::string("the feed is not readable"));

    UpdateCatalog catalog;
    for (const json& entry : *items) {
        if (!entry.is_object())
            return unexpected(std::string("the feed is not readable"));
        const std::string* version = textAt(entry, "version");
        const std::string* build = textAt(entry, "build");
        const auto downloads = entry.find("downloads");
        if (!version || downloads == entry.end() || !downloads->is_array())
            return unexpected(std::string("the feed is not readable"));
        UpdateItem item;
        item.version = *version;
        // A build that is missing or not a string counts as empty and orders as 0.
        item.build = build ? *build : std::string();
        const auto order = UpdateVersion::parse(item.version, item.build);
        if (!order)
            return unexpected(std::string("the feed names a version that is not readable"));
        item.order = *order;
        const auto critical = entry.find("critical");
        item.critical = critical != entry.end() && critical->is_boolean() && critical->get<bool>();
        if (const std::string* notes = textAt(entry, "notes"))
            item.notes = *notes;
        for (const json& d : *downloads) {
            if (!d.is_object())
                return unexpected(std::string("the feed is not readable"));
            const std::string* kind = textAt(d, "kind");
            const std::string* arch = textAt(d, "arch");
            const std::string* url = textAt(d, "url");
            const std::string* sha = textAt(d, "sha256");
            const auto length = d.find("length");
            // The parser stores only whole numbers without a minus sign as unsigned, so -5 and 1.5
            // both fail here.
            if (!kind || !arch || !url || !sha || length == d.end() || !length->is_number_unsigned())
                return unexpected(std::string("the feed is not readable"));
            if (*kind != "appimage" && *kind != "tarball")
                return unexpected(std::string("the feed names an unknown download kind"));
            if (!isHttps(*url))
                return unexpected(std::string("the feed names a download that is not https"));
            if (!isHex64(*sha))
                return unexpected(std::string("the feed names a download without its SHA-256"));
            const auto n = length->get<std::uint64_t>();
            if (n == 0 || n > maxLength)
                return unexpected(std::string("the feed names a download of an impossible length"));
            item.downloads.push_back({*kind, *arch, *url, n, *sha});
        }
        catalog.items.push_back(std::move(item));
    }
    return catalog;
}

const UpdateItem* UpdateCatalog::newest(const UpdateVersion& running, const std::string& arch,
    const std::string& skippedVersion, bool scheduled) const
{
    // Skipping a version also passes over anything older that a later feed
    // still lists, so the reminder does not come back with a lesser release.
    const auto skipped = scheduled ? UpdateVersion::parse(skippedVersion, "") : std::nullopt;
    const UpdateItem* best = nullptr;
    for (const UpdateItem& item : items) {
        if (!(item.order > running))
            continue;
        // The skipped version was parsed without a build, so the item's build is zeroed to match.
        // Otherwise 1.3 build 7 would rank above a skipped 1.3 and be offered again.
        if (skipped && UpdateVersion {item.order.parts, 0} <= *skipped)
            continue;
        // The kind asked for does not matter here: downloadFor() falls back to the other one, so
        // null means nothing for this machine.
        if (!downloadFor(item, arch, false))
            continue;
        // On equal orders the item listed first stays.
        if (!best || item.order > best->order)
            best = &item;
    }
    return best;
}

const UpdateDownload* downloadFor(const UpdateItem& item, const std::string& arch, bool appImage)
{
    // The first match of the other kind, returned when the wanted one is absent: with appImage
    // set, a lone tarball still comes back.
    const UpdateDownload* any = nullptr;
    for (const UpdateDownload& d : item.downloads) {
        if (d.arch != arch)
            continue;
        if ((d.kind == "appimage") == appImage)
            return &d;
        if (!any)
            any = &d;
    }
    return any;
}

} // namespace quillet
