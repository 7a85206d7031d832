#include "testCertificates.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

// Turns a free function into a stateless deleter type, so each alias below carries its release
// function in its type.
template <typename Object, void (*release)(Object*)>
struct Release
{
    void operator()(Object* object) const { release(object); }
};

using Key = std::unique_ptr<EVP_PKEY, Release<EVP_PKEY, EVP_PKEY_free>>;
using Certificate = std::unique_ptr<X509, Release<X509, X509_free>>;
using Memory = std::unique_ptr<BIO, Release<BIO, BIO_free_all>>;
using Extensions = std::vector<std::pair<int, const char*>>;

// One day in seconds, the unit for the validity offsets given to X509_gmtime_adj.
const long kDaySeconds = 24 * 3600;

bool addExtension(X509* certificate, X509* issuer, int nid, const char* value)
{
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    // Giving both issuer and subject lets values such as "hash" and "keyid" read the subject's
    // public key and the issuer's key identifier; nodb means no configuration database is
    // consulted.
    X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
    // Parses the textual value, e.g. "critical,CA:TRUE"; an unparsable value gives null and the
    // certificate is abandoned.
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    if (!extension)
        return false;
    // X509_add_ext stores its own copy, so the parsed extension is freed whether or not it was
    // added.
    const bool added = X509_add_ext(certificate, extension, -1) == 1;
    X509_EXTENSION_free(extension);
    return added;
}

// A certificate of the key, named `commonName`, valid from yesterday for a
// year and signed by the issuer; without an issuer it signs itself.
Certificate makeCertificate(EVP_PKEY* key, const char* commonName, long serial, const Extensions& extensions,
                            X509* issuer = nullptr, EVP_PKEY* issuerKey = nullptr)
{
    Certificate certificate(X509_new());
    if (!certificate)
        return nullptr;
    X509* made = certificate.get();
    X509_NAME* name = X509_get_subject_name(made);
    // Version value 2 is X.509 v3, which extensions require. The common name is added before the
    // issuer name is set, so a self-signed certificate's issuer copy includes it; the && chain
    // stops at the first failing call.
    const bool described = X509_set_version(made, 2) == 1 && ASN1_INTEGER_set(X509_get_serialNumber(made), serial) == 1
                           && X509_gmtime_adj(X509_getm_notBefore(made), -kDaySeconds)
                           && X509_gmtime_adj(X509_getm_notAfter(made), 365 * kDaySeconds)
                           && X509_set_pubkey(made, key) == 1
                           && X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                                         reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0)
                                  == 1
                           && X509_set_issuer_name(made, issuer ? X509_get_subject_name(issuer) : name) == 1;
    if (!described)
        return nullptr;
    for (const auto& extension : extensions) {
        // A self-signed certificate is its own issuer, so its key identifier extensions resolve
        // against itself; the server's "keyid" needs the subject key identifier the authority was
        // given.
        if (!addExtension(made, issuer ? issuer : made, extension.first, extension.second))
            return nullptr;
    }
    // Signing comes last, because any later change to fields or extensions would not be covered by
    // the signature; X509_sign returns the signature size, which is positive on success.
    if (X509_sign(made, issuerKey ? issuerKey : key, EVP_sha256()) <= 0)
        return nullptr;
    return certificate;
}

QByteArray memoryText(BIO* memory)
{
    char* data = nullptr;
    // The pointer refers to the BIO's own buffer; the QByteArray copies it, so the text outlives
    // the BIO.
    const long length = BIO_get_mem_data(memory, &data);
    return QByteArray(data, int(length));
}

QSslCertificate toQt(X509* certificate)
{
    const Memory memory(BIO_new(BIO_s_mem()));
    if (!memory || PEM_write_bio_X509(memory.get(), certificate) != 1)
        return QSslCertificate();
    return QSslCertificate(memoryText(memory.get()), QSsl::Pem);
}

QSslKey toQt(EVP_PKEY* key)
{
    const Memory memory(BIO_new(BIO_s_mem()));
    // No cipher is passed, so the key is written unencrypted and QSslKey needs no passphrase;
    // QSsl::Ec matches the EC keys this file generates.
    if (!memory || PEM_write_bio_PrivateKey(memory.get(), key, nullptr, nullptr, 0, nullptr, nullptr) != 1)
        return QSslKey();
    return QSslKey(memoryText(memory.get()), QSsl::Ec, QSsl::Pem);
}

} // namespace

TestCertificates TestCertificates::make()
{
    // Members are filled only after every step has succeeded, so any failure leaves them null and
    // isValid false; a conversion that fails on its own also leaves its member null.
    TestCertificates made;
    const Key authorityKey(EVP_EC_gen("P-256"));
    const Key serverKey(EVP_EC_gen("P-256"));
    if (!authorityKey || !serverKey)
        return made;
    const Certificate authority = makeCertificate(authorityKey.get(), "Test authority", 1,
                                                  {{NID_basic_constraints, "critical,CA:TRUE"},
                                                   {NID_key_usage, "critical,keyCertSign,cRLSign"},
                                                   {NID_subject_key_identifier, "hash"}});
    if (!authority)
        return made;
    const Certificate server = makeCertificate(serverKey.get(), "127.0.0.1", 2,
                                               {{NID_basic_constraints, "critical,CA:FALSE"},
                                                {NID_key_usage, "critical,digitalSignature"},
                                                {NID_ext_key_usage, "serverAuth"},
                                                {NID_subject_alt_name, "IP:127.0.0.1"},
                                                {NID_authority_key_identifier, "keyid"}},
                                               authority.get(), authorityKey.get());
    if (!server)
        return made;
    made.authority = toQt(authority.get());
    made.server = toQt(server.get());
    made.serverKey = toQt(serverKey.get());
    return made;
}

TrustedAuthority::TrustedAuthority(const QSslCertificate& authority)
    : m_previous(QSslConfiguration::defaultConfiguration())
{
    // The previous default was saved in the initializer, before this change, so the destructor can
    // put it back.
    QSslConfiguration trusting = m_previous;
    trusting.addCaCertificate(authority);
    QSslConfiguration::setDefaultConfiguration(trusting);
}

TrustedAuthority::~TrustedAuthority()
{
    // Restores the configuration as it was at construction, which drops the authority again.
    QSslConfiguration::setDefaultConfiguration(m_previous);
}
