#pragma once

// Certificates made for one test run, for a local https server: an authority
// of the test's own and a server certificate it signed for 127.0.0.1. A
// client that is to reach the server trusts the authority through
// TrustedAuthority; certificate checks stay on.

#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>

struct TestCertificates
{
    QSslCertificate authority;
    QSslCertificate server;
    QSslKey serverKey;

    bool isValid() const { return !authority.isNull() && !server.isNull() && !serverKey.isNull(); }

    // Fresh keys and certificates; not valid when they could not be made.
    static TestCertificates make();
};

// While it lives, Qt's default TLS configuration, which every request starts
// from, trusts the authority as well as what it trusted before.
class TrustedAuthority
{
public:
    explicit TrustedAuthority(const QSslCertificate& authority);
    ~TrustedAuthority();

    TrustedAuthority(const TrustedAuthority&) = delete;
    TrustedAuthority& operator=(const TrustedAuthority&) = delete;

private:
    QSslConfiguration m_previous;
};
