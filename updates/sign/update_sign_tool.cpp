// quillet-update-sign: makes the release signing key and signs feeds.
//   keygen SECRET-FILE   writes a new secret key (0600, never over an old
//                        one) and prints the public key for the build
//   sign PAYLOAD SECRET-FILE   prints the signed envelope of PAYLOAD's bytes
#include <fcntl.h>
#include <sodium.h>
#include <unistd.h>

#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "updates/update_feed.h"

namespace {

std::string base64(const unsigned char* bytes, std::size_t size)
{
    // The encoded length counts libsodium's terminating zero: 64 secret bytes need 89 characters
    // here, and cutting the last one leaves 88.
    std::string text(sodium_base64_ENCODED_LEN(size, sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(text.data(), text.size(), bytes, size, sodium_base64_VARIANT_ORIGINAL);
    text.resize(text.size() - 1);
    return text;
}

bool readAll(const char* path, std::string& out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    out.assign(std::istreambuf_iterator<char>(in), {});
    return !in.bad();
}

// Relies on main having started libsodium. The public key is printed last, so a run that could not
// store the secret key prints none.
int keygen(const char* path)
{
    unsigned char publicKey[crypto_sign_PUBLICKEYBYTES];
    unsigned char secretKey[crypto_sign_SECRETKEYBYTES];
    crypto_sign_keypair(publicKey, secretKey);
    const std::string text = base64(secretKey, sizeof secretKey) + "\n";
    sodium_memzero(secretKey, sizeof secretKey);
    // O_EXCL lets the open succeed only if it creates the file, and the mode holds from that
    // moment on.
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        std::cerr << "quillet-update-sign: cannot create the secret key file (it must not exist yet)\n";
        return 1;
    }
    // Success needs all 89 bytes, 88 of Base64 and the newline, written and flushed. Otherwise the
    // file is removed, or O_EXCL would refuse the next try.
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && ::fsync(fd) == 0;
    ::close(fd);
    if (!written) {
        ::unlink(path);
        std::cerr << "quillet-update-sign: cannot write the secret key file\n";
        return 1;
    }
    std::cout << base64(publicKey, sizeof publicKey) << "\n";
    return 0;
}

// The payload is taken byte for byte, a final newline included, because the signature covers
// exactly what was read.
int sign(const char* payloadPath, const char* secretPath)
{
    std::string payload;
    std::string secretText;
    if (!readAll(payloadPath, payload) || !readAll(secretPath, secretText)) {
        std::cerr << "quillet-update-sign: cannot read the payload or the secret key\n";
        return 1;
    }
    // The decoder below gets no characters to ignore and no end pointer, so it refuses text with
    // anything left over; keygen's own newline has to go first.
    while (!secretText.empty() && (secretText.back() == '\n' || secretText.back() == '\r'))
        secretText.pop_back();
    std::string secret(crypto_sign_SECRETKEYBYTES, '\0');
    std::size_t length = 0;
    // A shorter key decodes without an error, so the length counts too: the 44 characters of a
    // public key would give 32 bytes, not 64.
    if (sodium_base642bin(reinterpret_cast<unsigned char*>(secret.data()), secret.size(), secretText.data(),
            secretText.size(), nullptr, &length, nullptr, sodium_base64_VARIANT_ORIGINAL)
            != 0
        || length != crypto_sign_SECRETKEYBYTES) {
        std::cerr << "quillet-update-sign: the secret key file is not one made by keygen\n";
        return 1;
    }
    const auto envelope = quillet::UpdateFeed::seal(payload, secret);
    sodium_memzero(secret.data(), secret.size());
    if (!envelope) {
        std::cerr << "quillet-update-sign: " << envelope.error() << "\n";
        return 1;
    }
    std::cout << *envelope << "\n";
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (sodium_init() < 0)
        return 1;
    const std::string command = argc > 1 ? argv[1] : "";
    // argc includes the program's name. A wrong count falls through to the usage text and exit
    // code 2, while failed work returns 1.
    if (command == "keygen" && argc == 3)
        return keygen(argv[2]);
    if (command == "sign" && argc == 4)
        return sign(argv[2], argv[3]);
    std::cerr << "usage: quillet-update-sign keygen SECRET-FILE\n"
                 "       quillet-update-sign sign PAYLOAD SECRET-FILE\n";
    return 2;
}
