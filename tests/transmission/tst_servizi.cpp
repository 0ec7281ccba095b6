// The exchanges with the region's server, over real TLS on 127.0.0.1 against the
// simulator.
#include "common/Errori.h"
#include "support/ServerFinto.h"
#include "transmission/Domanda.h"
#include "transmission/ServiziRegione.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QFile>
#include <QTcpServer>
#include <QTest>

using namespace quirdal;
using quirdal::test::Ambiente;
using quirdal::test::ServerFinto;

namespace {

int portaChiusa()
{
    QTcpServer s;
    s.listen(QHostAddress::LocalHost);
    return s.serverPort(); // free again once s is gone
}

struct Banco {
    Ambiente a;
    std::unique_ptr<ServerFinto> server;
    std::unique_ptr<Trasferimento> t;

    explicit Banco(const QStringList &opzioni = {}, bool fidato = true, const QStringList &file = {"oper.tx1", "compo.tx1",
                                                                                                     "sediocc.tx1", "sediutil.tx1",
                                                                                                     "corsipre.tx1", "percmod.tx1"})
    {
        a.pronto();
        server = std::make_unique<ServerFinto>(opzioni, fidato, file);
        server->configura(a.ini, a.dir.path());
        a.sessione.gPwdConnessione = QStringLiteral("quirdal:Valdoria2009@");
        t = std::make_unique<Trasferimento>(a.dir.path(), *a.utente);
        t->setAttesaMassima(8000);
    }
    QString numero(const QString &prov)
    {
        return a.db.valoreScalare(QStringLiteral("SELECT NumDoma FROM Installazione WHERE GrupOpe='A' AND Operatore=7 AND Prov=?"),
                                  {prov})
            .toString();
    }
};

} // namespace

class TestServizi : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void numeroDomanda()
    {
        Banco b;
        QCOMPARE(richiediNumeroDomanda(b.a.contesto.operator*(), *b.t, QStringLiteral("001"), QStringLiteral("A"),
                                       QStringLiteral("7"), QStringLiteral("a@b.it")),
                 EsitoNumero::Ottenuto);
        QCOMPARE(b.numero(QStringLiteral("001")), QStringLiteral("01000007")); // stored trimmed
        QCOMPARE(b.a.db.valoreScalare(QStringLiteral("SELECT Domanda FROM Installazione")).toInt(), 1);
        // An existing row is left as it is.
        b.a.db.esegui(QStringLiteral("UPDATE Installazione SET NumDoma='GIA'"));
        QCOMPARE(richiediNumeroDomanda(*b.a.contesto, *b.t, QStringLiteral("001"), QStringLiteral("A"), QStringLiteral("7"),
                                       QStringLiteral("a@b.it")),
                 EsitoNumero::Ottenuto);
        QCOMPARE(b.numero(QStringLiteral("001")), QStringLiteral("GIA"));
        QVERIFY(b.a.dialoghi.messaggi.isEmpty());
    }

    void numeroRifiutato_data()
    {
        QTest::addColumn<QStringList>("opzioni");
        QTest::addColumn<QString>("credenziali");
        QTest::newRow("risposta ERRORE") << QStringList{"--guasto", "nreg:errore"} << "quirdal:Valdoria2009@";
        QTest::newRow("pagina HTML") << QStringList{"--guasto", "nreg:html"} << "quirdal:Valdoria2009@";
        QTest::newRow("risposta vuota") << QStringList{"--guasto", "nreg:vuoto"} << "quirdal:Valdoria2009@";
    }
    void numeroRifiutato()
    {
        QFETCH(QStringList, opzioni);
        QFETCH(QString, credenziali);
        Banco b(opzioni);
        b.a.sessione.gPwdConnessione = credenziali;
        QCOMPARE(richiediNumeroDomanda(*b.a.contesto, *b.t, QStringLiteral("001"), QStringLiteral("A"), QStringLiteral("7"),
                                       QStringLiteral("a@b.it")),
                 EsitoNumero::ErroreServer);
        QCOMPARE(b.a.dialoghi.messaggi.last().titolo, QStringLiteral("ERRORE"));
        QCOMPARE(b.a.db.valoreScalare(QStringLiteral("SELECT count(*) FROM Installazione")).toInt(), 0);
    }

    // No complete reply: offered again; given up, the program ends after the message.
    void numeroSenzaServer()
    {
        Banco b;
        b.server->configura(b.a.ini, b.a.dir.path(), QStringLiteral("quirdal:Valdoria2009@"), portaChiusa());
        // The transfer error, the offer to try again (OK), the error again, then Cancel.
        b.a.dialoghi.risposte << Risposta::Ok << Risposta::Ok << Risposta::Ok << Risposta::Annulla;
        int prompt = 0;
        const EsitoRecupero e = recuperaNumeroDomanda(*b.a.contesto, *b.t, QStringLiteral("001"), QStringLiteral("A"),
                                                      QStringLiteral("7"), [&] {
                                                          ++prompt;
                                                          return QStringLiteral("a@b.it");
                                                      });
        QCOMPARE(e, EsitoRecupero::FineProgramma);
        QCOMPARE(prompt, 2);
        const QStringList m = b.a.dialoghi.testiMessaggi();
        QVERIFY2(m[0].startsWith(QStringLiteral("Si è verificato un errore: 12029 : ")), qPrintable(m[0]));
        QCOMPARE(m[1], QStringLiteral("Si è verificato un errore in fase di connessione con il server sicuro, è probabile che "
                                      "si tratti di un errore temporaneo, Riprovare?"));
        QCOMPARE(m.last(), testoNumeroNonOttenuto());
    }

    void numeroSenzaEmail()
    {
        Banco b;
        b.a.dialoghi.risposte << Risposta::No;
        QCOMPARE(recuperaNumeroDomanda(*b.a.contesto, *b.t, QStringLiteral("001"), QStringLiteral("A"), QStringLiteral("7"),
                                       [] { return QStringLiteral("non-valido"); }),
                 EsitoRecupero::FineProgramma);
        QCOMPARE(b.a.dialoghi.ultimo(), QStringLiteral("E' impossibile continuare.\r\nIl programma verrà terminato"));
    }

    void serverCheNonRisponde()
    {
        Banco b({QStringLiteral("--guasto"), QStringLiteral("nreg:lento")});
        b.t->setAttesaMassima(1500);
        QElapsedTimer tempo;
        tempo.start();
        QCOMPARE(richiediNumeroDomanda(*b.a.contesto, *b.t, QStringLiteral("001"), QStringLiteral("A"), QStringLiteral("7"),
                                       QStringLiteral("a@b.it")),
                 EsitoNumero::Fallito);
        QVERIFY(tempo.elapsed() < 5000);
        QVERIFY(b.a.dialoghi.ultimo().startsWith(QStringLiteral("Si è verificato un errore: 12002 : ")));
    }

    // The user's cancel stops a request that is waiting.
    void richiestaAnnullata()
    {
        Banco b({QStringLiteral("--guasto"), QStringLiteral("versione:lento")});
        QElapsedTimer tempo;
        tempo.start();
        b.t->setAnnullamento([&] { return tempo.elapsed() > 300; });
        QVERIFY(!VerificaVersione(*b.a.contesto, *b.t));
        QVERIFY(tempo.elapsed() < 4000);
        QVERIFY2(b.a.dialoghi.messaggi[0].testo.startsWith(QStringLiteral("Si è verificato un errore in trasmissione, 12017 : ")),
                 qPrintable(b.a.dialoghi.messaggi[0].testo));
    }

    void versione_data()
    {
        QTest::addColumn<QString>("risposta");
        QTest::addColumn<QString>("programma");
        QTest::addColumn<bool>("trasmette");
        QTest::addColumn<QString>("messaggio");
        QTest::newRow("non la più recente") << "#1.0.5#1.0.7#N#x" << "1.0.6" << true
                                            << "La presente versione dell'applicativo ( 1.0.6 ) non è la più recente.\r\n"
                                               "Si consiglia di scaricare da Internet la nuova versione: 1.0.7\r\n"
                                               "La trasmissione avverrà comunque.";
        QTest::newRow("aggiornata") << "#1.0.5#1.0.7#N#x" << "1.0.7" << true << "";
        QTest::newRow("S rifiuta sempre") << "#1.0.0#1.0.0#S#x" << "1.0.6" << false
                                          << "La presente versione dell'applicativo ( 1.0.6 ) non è più gestita dalla "
                                             "Regione.\r\nImpossibile effettuare la trasmissione, per ulteriori "
                                             "informazioni contattare il servizio di assistenza VTZ.";
        QTest::newRow("A ferma con il suo testo") << "#1.0.0#1.0.0#A#Trasmissioni sospese" << "1.0.6" << false
                                                  << "Trasmissioni sospese";
        QTest::newRow("M avvisa e prosegue") << "#1.0.0#1.0.0#M#Avviso del giorno" << "1.0.6" << true << "Avviso del giorno";
        QTest::newRow("troppo vecchia") << "#1.0.5#1.0.7#N#x" << "1.0.4" << false
                                        << "La presente versione dell'applicativo ( 1.0.4 ) non è autorizzata a "
                                           "trasmettere.\r\nScaricare da Internet la nuova versione: 1.0.7";
        QTest::newRow("1.0.10 dopo 1.0.9") << "#1.0.9#1.0.9#N#x" << "1.0.10" << true << "";
    }
    void versione()
    {
        QFETCH(QString, risposta);
        QFETCH(QString, programma);
        QFETCH(bool, trasmette);
        QFETCH(QString, messaggio);
        Banco b({QStringLiteral("--versione"), risposta});
        QCOMPARE(VerificaVersione(*b.a.contesto, *b.t, programma), trasmette);
        QCOMPARE(b.a.dialoghi.ultimo(), messaggio);
    }

    void versioneSenzaServer()
    {
        Banco b;
        b.server->configura(b.a.ini, b.a.dir.path(), QStringLiteral("x@"), portaChiusa());
        QVERIFY(!VerificaVersione(*b.a.contesto, *b.t));
        QCOMPARE(b.a.dialoghi.messaggi[0].titolo, QStringLiteral("Errore di trasmissione"));
        QCOMPARE(b.a.dialoghi.ultimo(), QStringLiteral("Errore di connessione al server. Si consiglia di riprovare in un "
                                                       "secondo momento."));
    }

    void invio_data()
    {
        QTest::addColumn<QStringList>("opzioni");
        QTest::addColumn<bool>("fidato");
        QTest::addColumn<bool>("spento");
        QTest::addColumn<bool>("riuscito");
        QTest::addColumn<bool>("fileRimasto");
        QTest::addColumn<QString>("ultimo");
        QTest::newRow("ricevuto") << QStringList{} << true << false << true << false
                                  << "Trasmissione alla Provincia completata con successo";
        QTest::newRow("senza conferma") << QStringList{"--guasto", "upload:vuoto"} << true << false << false << true << "";
        QTest::newRow("certificato non fidato") << QStringList{} << false << false << false << false << "";
        QTest::newRow("server spento") << QStringList{} << true << true << false << true
                                       << "Errore di connessione al server. Si consiglia di riprovare in un secondo momento.";
    }
    void invio()
    {
        QFETCH(QStringList, opzioni);
        QFETCH(bool, fidato);
        QFETCH(bool, spento);
        QFETCH(bool, riuscito);
        QFETCH(bool, fileRimasto);
        QFETCH(QString, ultimo);
        Banco b(opzioni, fidato);
        test::preparaDomanda(b.a);
        b.a.piattaforma.data = QDate(2009, 11, 30);
        b.a.sessione.gEmail = QStringLiteral("mario.rossi@ente.example");
        if (spento)
            b.server->configura(b.a.ini, b.a.dir.path(), QStringLiteral("x@"), portaChiusa());
        const QString file = b.a.percorso(QStringLiteral("QUIRDAL_001_000123.A7"));
        QCOMPARE(InviaFile(*b.a.contesto, *b.t, QStringLiteral("001"), QStringLiteral("A"), QStringLiteral("7")), riuscito);
        QCOMPARE(QFile::exists(file), fileRimasto);
        if (!fidato) {
            QVERIFY(b.a.dialoghi.ultimo().startsWith(QStringLiteral("Si è verificato un errore in trasmissione, 12045 : ")));
            QVERIFY(b.a.dialoghi.ultimo().contains(QStringLiteral("cercare nel sistema il file CA_ROOT.DER")));
        } else {
            QCOMPARE(b.a.dialoghi.messaggi.isEmpty() ? QString() : b.a.dialoghi.ultimo(), ultimo);
        }
        if (riuscito) {
            // What the region received is the file itself.
            QFile ricevuto(QDir(b.server->ricevuti.path()).filePath(QStringLiteral("QUIRDAL_001_000123.A7")));
            QVERIFY(ricevuto.open(QIODevice::ReadOnly));
            QFile riferimento(QStringLiteral(QUIRDAL_DATI_TEST "/trasmissione/QUIRDAL_001_000123.A7"));
            riferimento.open(QIODevice::ReadOnly);
            QCOMPARE(ricevuto.readAll(), riferimento.readAll());
        }
    }

    void indirizzoDiInvio()
    {
        QCOMPARE(indirizzoUpload(QStringLiteral("https://regione.example:8443/cgi-bin/fp/nreg?x=1")),
                 QStringLiteral("https://robot:%23kestr%2342!@regione.example:8443/cgi-bin/fp/upload/allegati_fp_upload"));
    }

    void scarico_data()
    {
        QTest::addColumn<QStringList>("file");
        QTest::addColumn<QStringList>("opzioni");
        QTest::addColumn<bool>("riuscito");
        QTest::addColumn<QString>("ultimo");
        QTest::newRow("sei file") << QStringList{"oper.tx1", "compo.tx1", "sediocc.tx1", "sediutil.tx1", "corsipre.tx1",
                                                 "percmod.tx1"}
                                  << QStringList{} << true << "";
        QTest::newRow("cinque file") << QStringList{"oper.tx1", "compo.tx1", "sediocc.tx1", "sediutil.tx1", "corsipre.tx1"}
                                     << QStringList{} << true << "";
        QTest::newRow("quattro file") << QStringList{"oper.tx1", "compo.tx1", "sediocc.tx1", "sediutil.tx1"}
                                      << QStringList{} << false
                                      << "Si sono verificati degli errori in fase di trasmissione.\r\nSi consiglia di "
                                         "riprovare in un secondo momento.";
        QTest::newRow("ERRORE") << QStringList{"oper.tx1"} << QStringList{"--guasto", "aggiornadb:errore"} << false
                                << "ERRORE: servizio non disponibile";
    }
    void scarico()
    {
        QFETCH(QStringList, file);
        QFETCH(QStringList, opzioni);
        QFETCH(bool, riuscito);
        QFETCH(QString, ultimo);
        Banco b(opzioni, true, file);
        const QStringList voci{vocePerScarico(QStringLiteral("A"), QStringLiteral("101")),
                               vocePerScarico(QStringLiteral("B"), QStringLiteral("310"))};
        QVERIFY(scaricaTabelle(*b.a.contesto, *b.t, voci));
        QVERIFY(QFile::exists(b.a.percorso(QStringLiteral("aggiorna.tab"))));
        QVERIFY(QFile::exists(b.a.percorso(QStringLiteral("Province.txt"))));
        QCOMPARE(scaricaDatiOperatori(*b.a.contesto, *b.t, voci), riuscito);
        QCOMPARE(QFile::exists(b.a.percorso(QStringLiteral("oper.tx1"))), riuscito);
        QVERIFY(!QFile::exists(b.a.percorso(QStringLiteral("$tmpDenOp.tx1"))));
        if (!riuscito)
            QCOMPARE(b.a.dialoghi.ultimo(), ultimo);
        else {
            QFile oper(b.a.percorso(QStringLiteral("oper.tx1")));
            oper.open(QIODevice::ReadOnly);
            const QByteArray righe = oper.readAll();
            QCOMPARE(righe.count("\r\n"), 2); // A-101 and B-310, not A-205
            QVERIFY(righe.startsWith("#A#,#101#"));
        }
    }

    void contenitore_data()
    {
        QTest::addColumn<QString>("testo");
        QTest::addColumn<QStringList>("file");
        QTest::addColumn<bool>("errore");
        QTest::newRow("due file") << "oper.tx1\r\n#A#,#1#\r\nEOF\r\ncompo.tx1\r\n#A#,#1#,#1#\r\n\r\n" << QStringList{"oper.tx1", "compo.tx1"}
                                  << false;
        QTest::newRow("righe senza # sono nomi") << "uno.txt\r\nDUE\r\n#x#\r\n" << QStringList{} << true;
        QTest::newRow("cartella") << "oper.tx1\r\n#A#\r\nsotto/x.txt\r\n#B#\r\n" << QStringList{} << true;
        QTest::newRow("risalita") << "..\r\n" << QStringList{} << true;
        QTest::newRow("percorso assoluto") << "/tmp/x.tx1\r\n#A#\r\n" << QStringList{} << true;
        QTest::newRow("unità") << "C:x.tx1\r\n" << QStringList{} << true;
        QTest::newRow("barra rovescia") << "..\\\\x.tx1\r\n" << QStringList{} << true;
    }
    void contenitore()
    {
        QFETCH(QString, testo);
        QFETCH(QStringList, file);
        QFETCH(bool, errore);
        QTemporaryDir d;
        const EsitoScompatta e = scompattaContenitore(d.path(), testo);
        QCOMPARE(e.file, file);
        QCOMPARE(!e.errore.isEmpty(), errore);
        if (errore)
            QVERIFY(QDir(d.path()).entryList(QDir::Files).isEmpty());
        if (file.contains(QStringLiteral("uno.txt"))) {
            QFile due(d.filePath(QStringLiteral("DUE")));
            QVERIFY(due.open(QIODevice::ReadOnly));
            QCOMPARE(due.readAll(), QByteArray("#x#\r\n"));
            QCOMPARE(QFileInfo(d.filePath(QStringLiteral("uno.txt"))).size(), 0);
        }
    }

    void esportazione_data()
    {
        QTest::addColumn<int>("esito");
        QTest::addColumn<QString>("titolo");
        QTest::addColumn<QString>("inizio");
        QTest::newRow("riuscita") << 0 << "TRASMISSIONE TERMINATA" << "Trasmissione al sistema ORBIDE completata con successo";
        QTest::newRow("proxy") << 5406 << "TRASMISSIONE ORBIDE FALLITA" << "E' probabile che la connessione";
        QTest::newRow("errore") << 7 << "TRASMISSIONE ORBIDE FALLITA" << "La trasmissione al sistema ORBIDE non è stata completata.";
    }
    void esportazione()
    {
        QFETCH(int, esito);
        QFETCH(QString, titolo);
        QFETCH(QString, inizio);
        Ambiente a;
        mostraEsitoEsportazione(*a.contesto, esito);
        QCOMPARE(a.dialoghi.messaggi[0].titolo, titolo);
        QVERIFY(a.dialoghi.ultimo().startsWith(inizio));
        QCOMPARE(a.dialoghi.messaggi[0].icona, esito == 7 ? Icona::Critico : Icona::Informazione);
        QCOMPARE(EsportaCatalogo(QString(), QString()), 0);
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9A-F]{32}$")).match(GeneraGuid()).hasMatch());
    }

    void corpoDelloScarico()
    {
        QCOMPARE(vocePerScarico(QStringLiteral("A"), QStringLiteral(" 101")), QStringLiteral("A      - 101"));
        QCOMPARE(corpoScarico({QStringLiteral("A      - 101"), QStringLiteral("B      - 7")}), QByteArray("g=A&c=101&g=B&c=7"));
        // Values are encoded: an "&" cannot cut or forge a field.
        QCOMPARE(corpoModulo({{QStringLiteral("email"), QStringLiteral("a&codice=9@b.it")}}),
                 QByteArray("email=a%26codice%3D9%40b.it"));
        QCOMPARE(confrontaVersioni(QStringLiteral("1.0.10"), QStringLiteral("1.0.9")), 1);
        QCOMPARE(confrontaVersioni(QStringLiteral("1.2"), QStringLiteral("1.2.0")), 0);
    }
};

QTEST_GUILESS_MAIN(TestServizi)
#include "tst_servizi.moc"
