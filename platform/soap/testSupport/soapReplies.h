#pragma once

// Replies of a SOAP service, as the local test server sends them.

#include "localHttpServer.h"

inline QByteArray soapEnvelope(const QByteArray& body)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
           "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>" +
           body + "</soap:Body></soap:Envelope>";
}

inline QByteArray soapFaultEnvelope(const QByteArray& faultString)
{
    return soapEnvelope("<soap:Fault><faultcode>soap:Server</faultcode><faultstring>" + faultString +
                        "</faultstring></soap:Fault>");
}

inline LocalHttpServer::Reply httpReply(int status, const QByteArray& body)
{
    LocalHttpServer::Reply reply;
    reply.status = status;
    reply.body = body;
    return reply;
}

// A response element holding the given members, with status 200.
inline LocalHttpServer::Reply soapAnswer(const QByteArray& method, const QByteArray& members)
{
    return httpReply(200, soapEnvelope("<" + method + " xmlns=\"http://service.example/\">" + members + "</" +
                                       method + ">"));
}

// A fault as services send it, with status 500.
inline LocalHttpServer::Reply soapFault(const QByteArray& faultString)
{
    return httpReply(500, soapFaultEnvelope(faultString));
}
