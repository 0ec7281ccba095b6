// The exchanges with the region's server, over real TLS on 127.0.0.1 against the
// simulator.
#include "common/Errori.h"
#include "support/Domanda.h"
#include "support/ServerFinto.h"
#include "transmission/ServiziRegione.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTest>

using namespace quirdal;
using namespace quirdal::test;

namespace {

int portaChiusa()
{
    QTcpServer s;
    s.listen(QHostAddress::LocalHost);
    return s.serverPort(); // free again once s is gone
}

const QStringList kSeiFile = {"oper.tx1", "compo.tx1", "sediocc.tx1", "sediutil.tx1", "corsipre.tx1", "percmod.tx1"};

// A program folder pointed at a simulator of its own.
struct Banco {
    Ambiente a;
    ServerFinto server;
    Trasferimento t{a.dir.path(), *a.utente};

    explicit Banco(const QStringList &opzioni = {}, bool fidato = true, const QStringList &file = kSeiFile)
        : server(opzioni, fidato, file)
    {
        a.pronto();
        server.configura(a.ini, a.dir.path());
        a.sessione.gPwdConnessione = u"quirdal:Valdoria2009@"_s;
        t.setAttesaMassima(8000);
    }
    // The services pointed at a port where nobody listens.
    void spento() { server.configura(a.ini, a.dir.path(), u"x@"_s, portaChiusa()); }
    EsitoNumero numero() { return richiediNumeroDomanda(*a.contesto, t, u"001"_s, u"A"_s, u"7"_s, u"a@b.it"_s); }
    EsitoRecupero recupera(std::function<QString()> email)
    {
        return recuperaNumeroDomanda(*a.contesto, t, u"001"_s, u"A"_s, u"7"_s, email);
    }
    QString numeroSalvato()
    {
        return a.lista(u"SELECT Prov || '=' || NumDoma FROM Installazione ORDER BY GrupOpe, Operatore, Prov"_s);
    }
};

} // namespace

class TestServizi : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void numeroDomanda()
    {
        Banco b;
        QCOMPARE(b.numero(), EsitoNumero::Ottenuto);
        QCOMPARE(b.numeroSalvato(), u"001=01000007"_s); // stored trimmed
        QCOMPARE(b.a.valore(u"SELECT Domanda FROM Installazione"_s), u"1"_s);
        // An existing row is left as it is.
        b.a.db.esegui(u"UPDATE Installazione SET NumDoma='GIA'"_s);
        QCOMPARE(b.numero(), EsitoNumero::Ottenuto);
        QCOMPARE(b.numeroSalvato(), u"001=GIA"_s);
        QVERIFY(b.a.dialoghi.messaggi.isEmpty());
    }

    // No number, no application: nothing is stored.
    void numeroRifiutato_data()
    {
        // messaggio: the start of the message
        colonne<QStringList, QString, int, QString>("opzioni", "credenziali", "esito", "messaggio");
        const QString regione = u"Si è verificato un errore sul server sicuro della Regione durante il recupero del "
                                "numero di domanda.\r\nContattare il servizio di assistenza V.T.Z."_s;
        const int errore = int(EsitoNumero::ErroreServer);
        QTest::newRow("risposta ERRORE") << QStringList{"--guasto", "nreg:errore"} << "quirdal:Valdoria2009@" << errore
                                         << regione;
        QTest::newRow("pagina HTML") << QStringList{"--guasto", "nreg:html"} << "quirdal:Valdoria2009@" << errore << regione;
        QTest::newRow("risposta vuota") << QStringList{"--guasto", "nreg:vuoto"} << "quirdal:Valdoria2009@" << errore << regione;
        // The wait has a limit: the server's silence is a transfer error, not a hang.
        QTest::newRow("server che non risponde") << QStringList{"--guasto", "nreg:lento"} << "quirdal:Valdoria2009@"
                                                 << int(EsitoNumero::Fallito) << "Si è verificato un errore: 12002 : ";
    }
    void numeroRifiutato()
    {
        QFETCH(QStringList, opzioni);
        QFETCH(QString, credenziali);
        QFETCH(int, esito);
        QFETCH(QString, messaggio);
        Banco b(opzioni);
        b.a.sessione.gPwdConnessione = credenziali;
        if (esito == int(EsitoNumero::Fallito))
            b.t.setAttesaMassima(1500);
        QCOMPARE(int(b.numero()), esito);
        QCOMPARE(b.a.dialoghi.messaggi.size(), 1);
        QVERIFY2(b.a.dialoghi.ultimo().startsWith(messaggio), qPrintable(b.a.dialoghi.ultimo()));
        QCOMPARE(b.a.dialoghi.messaggi[0].titolo, esito == int(EsitoNumero::Fallito) ? u"Errore"_s : u"ERRORE"_s);
        QCOMPARE(b.a.conta(u"Installazione"_s), 0);
    }

    // No complete reply: offered again; given up, the program ends after the message.
    void numeroSenzaServer()
    {
        Banco b;
        b.spento();
        // The transfer error, the offer to try again (OK), the error again, then Cancel.
        b.a.dialoghi.risposte << Risposta::Ok << Risposta::Ok << Risposta::Ok << Risposta::Annulla;
        int prompt = 0;
        QCOMPARE(b.recupera([&] {
            ++prompt;
            return u"a@b.it"_s;
        }),
                 EsitoRecupero::FineProgramma);
        QCOMPARE(prompt, 2);
        const QStringList m = b.a.dialoghi.testiMessaggi();
        QVERIFY2(m[0].startsWith(u"Si è verificato un errore: 12029 : "_s), qPrintable(m[0]));
        QCOMPARE(m[1],
                 u"Si è verificato un errore in fase di connessione con il server sicuro, è probabile che si "
                 "tratti di un errore temporaneo, Riprovare?"_s);
        QCOMPARE(m.last(),
                 u"L'errore potrebbe dipendere dalla mancanza dell'autorizzazione ad accedere al server sicuro "
                 "della Regione, per la quale è necessario:\r\n"
                 "  - avere installato Microsoft Internet Explorer 4.01 o superiore \r\n"
                 "  - avere installato il certificato di autorizzazione del server sicuro: il file si scarica "
                 "come CA_ROOT.TAR, va salvato con il nome CA_ROOT.DER nella cartella del programma e aperto "
                 "con un doppio click.\r\n"
                 "Per ulteriori chiarimenti, contattare il servizio di assistenza V.T.Z.\r\n"
                 "Impossibile continuare con l'esecuzione dell'applicativo, il programma verrà terminato."_s);
    }

    void numeroSenzaEmail()
    {
        Banco b;
        b.a.dialoghi.risposte << Risposta::No;
        QCOMPARE(b.recupera([] { return u"non-valido"_s; }), EsitoRecupero::FineProgramma);
        QCOMPARE(b.a.dialoghi.ultimo(), u"E' impossibile continuare.\r\nIl programma verrà terminato"_s);
    }

    void versione_data()
    {
        colonne<QString, QString, bool, QString>("risposta", "programma", "trasmette", "messaggio");
        QTest::newRow("non la più recente") << "#1.0.5#1.0.7#N#x"
                                            << "1.0.6" << true
                                            << "La presente versione dell'applicativo ( 1.0.6 ) non è la più recente.\r\n"
                                               "Si consiglia di scaricare da Internet la nuova versione: 1.0.7\r\n"
                                               "La trasmissione avverrà comunque.";
        QTest::newRow("aggiornata") << "#1.0.5#1.0.7#N#x"
                                    << "1.0.7" << true << "";
        QTest::newRow("S rifiuta sempre") << "#1.0.0#1.0.0#S#x"
                                          << "1.0.6" << false
                                          << "La presente versione dell'applicativo ( 1.0.6 ) non è più gestita dalla "
                                             "Regione.\r\nImpossibile effettuare la trasmissione, per ulteriori "
                                             "informazioni contattare il servizio di assistenza VTZ.";
        QTest::newRow("A ferma con il suo testo") << "#1.0.0#1.0.0#A#Trasmissioni sospese"
                                                  << "1.0.6" << false << "Trasmissioni sospese";
        QTest::newRow("M avvisa e prosegue") << "#1.0.0#1.0.0#M#Avviso del giorno"
                                             << "1.0.6" << true << "Avviso del giorno";
        QTest::newRow("troppo vecchia") << "#1.0.5#1.0.7#N#x"
                                        << "1.0.4" << false
                                        << "La presente versione dell'applicativo ( 1.0.4 ) non è autorizzata a "
                                           "trasmettere.\r\nScaricare da Internet la nuova versione: 1.0.7";
        QTest::newRow("1.0.10 dopo 1.0.9") << "#1.0.9#1.0.9#N#x"
                                           << "1.0.10" << true << "";
    }
    void versione()
    {
        QFETCH(QString, risposta);
        QFETCH(QString, programma);
        QFETCH(bool, trasmette);
        QFETCH(QString, messaggio);
        Banco b({u"--versione"_s, risposta});
        QCOMPARE(VerificaVersione(*b.a.contesto, b.t, programma), trasmette);
        QCOMPARE(b.a.dialoghi.ultimo(), messaggio);
    }

    void versioneSenzaServer()
    {
        Banco b;
        b.spento();
        QVERIFY(!VerificaVersione(*b.a.contesto, b.t));
        QCOMPARE(b.a.dialoghi.messaggi[0].titolo, u"Errore di trasmissione"_s);
        QCOMPARE(b.a.dialoghi.ultimo(), u"Errore di connessione al server. Si consiglia di riprovare in un secondo momento."_s);
    }

    // The user's cancel stops a request that is waiting.
    void richiestaAnnullata()
    {
        Banco b({u"--guasto"_s, u"versione:lento"_s});
        b.t.setAnnullamento([] { return true; });
        QVERIFY(!VerificaVersione(*b.a.contesto, b.t));
        QVERIFY2(b.a.dialoghi.messaggi[0].testo.startsWith(u"Si è verificato un errore in trasmissione, 12017 : "_s),
                 qPrintable(b.a.dialoghi.messaggi[0].testo));
    }

    void invio_data()
    {
        // ultimo: the last message, its start for the certificate
        colonne<QStringList, bool, bool, bool, QString>("opzioni", "fidato", "spento", "riuscito", "ultimo");
        QTest::newRow("ricevuto") << QStringList{} << true << false << true
                                  << "Trasmissione alla Provincia completata con successo";
        QTest::newRow("senza conferma") << QStringList{"--guasto", "upload:vuoto"} << true << false << false << "";
        QTest::newRow("certificato non fidato")
            << QStringList{} << false << false << false << "Si è verificato un errore in trasmissione, 12045 : ";
        QTest::newRow("server spento") << QStringList{} << true << true << false
                                       << "Errore di connessione al server. Si consiglia di riprovare in un secondo momento.";
    }
    void invio()
    {
        QFETCH(QStringList, opzioni);
        QFETCH(bool, fidato);
        QFETCH(bool, spento);
        QFETCH(bool, riuscito);
        QFETCH(QString, ultimo);
        Banco b(opzioni, fidato);
        preparaDomanda(b.a);
        b.a.piattaforma.data = QDate(2009, 11, 30);
        b.a.sessione.gEmail = u"mario.rossi@ente.example"_s;
        if (spento)
            b.spento();
        QCOMPARE(InviaFile(*b.a.contesto, b.t, u"001"_s, u"A"_s, u"7"_s), riuscito);
        // The file goes once received, and when the server cannot be trusted.
        QCOMPARE(b.a.esiste(u"QUIRDAL_001_000123.A7"_s), !riuscito && fidato);
        if (fidato)
            QCOMPARE(b.a.dialoghi.ultimo(), ultimo);
        else
            QVERIFY(b.a.dialoghi.ultimo().startsWith(ultimo)
                    && b.a.dialoghi.ultimo().contains(u"cercare nel sistema il file CA_ROOT.DER"_s));
        // What the region received is the file itself.
        if (riuscito)
            QCOMPARE(leggiFile(b.server.ricevuti.filePath(u"QUIRDAL_001_000123.A7"_s)), leggiFile(percorsoRiferimento()));
    }

    void scarico_data()
    {
        // ultimo empty: the download succeeds
        colonne<QStringList, QStringList, QString>("file", "opzioni", "ultimo");
        QTest::newRow("sei file") << kSeiFile << QStringList{} << "";
        QTest::newRow("cinque file") << kSeiFile.mid(0, 5) << QStringList{} << "";
        QTest::newRow("quattro file") << kSeiFile.mid(0, 4) << QStringList{}
                                      << "Si sono verificati degli errori in fase di trasmissione.\r\nSi consiglia di "
                                         "riprovare in un secondo momento.";
        QTest::newRow("ERRORE") << QStringList{"oper.tx1"} << QStringList{"--guasto", "aggiornadb:errore"}
                                << "ERRORE: servizio non disponibile";
    }
    void scarico()
    {
        QFETCH(QStringList, file);
        QFETCH(QStringList, opzioni);
        QFETCH(QString, ultimo);
        Banco b(opzioni, true, file);
        const QStringList voci{vocePerScarico(u"A"_s, u"101"_s), vocePerScarico(u"B"_s, u"310"_s)};
        QVERIFY(scaricaTabelle(*b.a.contesto, b.t, voci));
        QVERIFY(b.a.esiste(u"aggiorna.tab"_s) && b.a.esiste(u"Province.txt"_s));
        QCOMPARE(scaricaDatiOperatori(*b.a.contesto, b.t, voci), ultimo.isEmpty());
        QVERIFY(!b.a.esiste(u"$tmpDenOp.tx1"_s));
        QCOMPARE(b.a.dialoghi.ultimo(), ultimo);
        QCOMPARE(b.a.esiste(u"oper.tx1"_s), ultimo.isEmpty());
        if (ultimo.isEmpty()) {
            const QByteArray oper = b.a.leggi(u"oper.tx1"_s);
            QCOMPARE(oper.count("\r\n"), 2); // A-101 and B-310, not A-205
            QVERIFY(oper.startsWith("#A#,#101#"));
        }
    }

    void contenitore_data()
    {
        // file empty: refused, nothing written
        colonne<QString, QStringList>("testo", "file");
        QTest::newRow("due file") << "oper.tx1\r\n#A#,#1#\r\nEOF\r\ncompo.tx1\r\n#A#,#1#,#1#\r\n\r\n"
                                  << QStringList{"oper.tx1", "compo.tx1"};
        QTest::newRow("righe senza # sono nomi") << "uno.txt\r\nDUE\r\n#x#\r\n" << QStringList{};
        QTest::newRow("cartella") << "oper.tx1\r\n#A#\r\nsotto/x.txt\r\n#B#\r\n" << QStringList{};
        QTest::newRow("risalita") << "..\r\n" << QStringList{};
        QTest::newRow("percorso assoluto") << "/tmp/x.tx1\r\n#A#\r\n" << QStringList{};
        QTest::newRow("unità") << "C:x.tx1\r\n" << QStringList{};
        QTest::newRow("barra rovescia") << "..\\\\x.tx1\r\n" << QStringList{};
    }
    void contenitore()
    {
        QFETCH(QString, testo);
        QFETCH(QStringList, file);
        QTemporaryDir d;
        const EsitoScompatta e = scompattaContenitore(d.path(), testo);
        QCOMPARE(e.file, file);
        QCOMPARE(e.errore.isEmpty(), !file.isEmpty());
        QCOMPARE(QDir(d.path()).entryList(QDir::Files).size(), file.size());
    }

    void esportazione_data()
    {
        colonne<int, QString, QString>("esito", "titolo", "inizio");
        QTest::newRow("riuscita") << 0 << "TRASMISSIONE TERMINATA"
                                  << "Trasmissione al sistema ORBIDE completata con successo";
        QTest::newRow("proxy") << 5406 << "TRASMISSIONE ORBIDE FALLITA"
                               << "E' probabile che la connessione";
        QTest::newRow("errore") << 7 << "TRASMISSIONE ORBIDE FALLITA"
                                << "La trasmissione al sistema ORBIDE non è stata completata.";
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
    }

    void formatiDelloScambio()
    {
        QCOMPARE(vocePerScarico(u"A"_s, u" 101"_s), u"A      - 101"_s);
        QCOMPARE(corpoScarico({u"A      - 101"_s, u"B      - 7"_s}), QByteArray("g=A&c=101&g=B&c=7"));
        // Values are encoded: an "&" cannot cut or forge a field.
        QCOMPARE(corpoModulo({{u"email"_s, u"a&codice=9@b.it"_s}}), QByteArray("email=a%26codice%3D9%40b.it"));
        QCOMPARE(confrontaVersioni(u"1.0.10"_s, u"1.0.9"_s), 1);
        QCOMPARE(confrontaVersioni(u"1.2"_s, u"1.2.0"_s), 0);
        QCOMPARE(indirizzoUpload(u"https://regione.example:8443/cgi-bin/fp/nreg?x=1"_s),
                 u"https://robot:%23kestr%2342!@regione.example:8443/cgi-bin/fp/upload/allegati_fp_upload"_s);
        QVERIFY(QRegularExpression(u"^[0-9A-F]{32}$"_s).match(GeneraGuid()).hasMatch());
    }
};

QTEST_GUILESS_MAIN(TestServizi)
#include "tst_servizi.moc"
