// The exchanges with a server that answers as an attacker or a broken server would,
// over real TLS against the simulator: what the program folder holds afterwards.
#include "support/Memoria.h"
#include "support/ServerFinto.h"
#include "transmission/CreaFileTrasm.h"
#include "support/Domanda.h"
#include "transmission/ServiziRegione.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QTest>

using namespace quirdal;
using quirdal::test::Ambiente;
using quirdal::test::ServerFinto;

namespace {

const QString kTitoloTabelle = QStringLiteral("Installazione base dati - scarico tabelle di decodifica");

struct Banco {
    Ambiente a;
    QTemporaryDir appoggio; // the crafted replies, and what lies outside the folder
    std::unique_ptr<ServerFinto> server;
    std::unique_ptr<Trasferimento> t;

    // contenitore: the bytes both download services answer, when given.
    explicit Banco(QStringList opzioni = {}, const QByteArray &contenitore = {})
    {
        a.pronto();
        if (!contenitore.isEmpty())
            opzioni += test::opzioneContenitore(appoggio, contenitore);
        server = std::make_unique<ServerFinto>(opzioni);
        server->configura(a.ini, a.dir.path());
        a.sessione.gPwdConnessione = QStringLiteral("quirdal:Valdoria2009@");
        t = std::make_unique<Trasferimento>(a.dir.path(), *a.utente);
        t->setAttesaMassima(20000);
        scrivi(QStringLiteral("Province.txt"), "#VECCHIO#\r\n");
    }
    void scrivi(const QString &nome, const QByteArray &byte)
    {
        QFile f(a.percorso(nome));
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(byte);
    }
    bool scarica(bool operatori)
    {
        const QStringList voci{vocePerScarico(QStringLiteral("A"), QStringLiteral("101"))};
        return operatori ? scaricaDatiOperatori(*a.contesto, *t, voci) : scaricaTabelle(*a.contesto, *t, voci);
    }
    EsitoNumero numero()
    {
        return richiediNumeroDomanda(*a.contesto, *t, QStringLiteral("001"), QStringLiteral("A"), QStringLiteral("7"),
                                     QStringLiteral("a@b.it"));
    }
    int domande() { return a.db.valoreScalare(QStringLiteral("SELECT count(*) FROM Installazione")).toInt(); }
    // Every file of the folder and below, with a digest of its bytes.
    QStringList cartella() const
    {
        QStringList r;
        QDirIterator it(a.dir.path(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString p = it.next();
            QFile f(p);
            f.open(QIODevice::ReadOnly);
            r << QDir(a.dir.path()).relativeFilePath(p) + QLatin1Char(' ')
                    + QString::fromLatin1(QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1).toHex());
        }
        r.sort();
        return r;
    }
};

QByteArray tabella(const QByteArray &nome, const QByteArray &righe) { return nome + "\r\n" + righe + "EOF\r\n"; }

} // namespace

class TestRisposteOstili : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Nothing of a refused reply is written, and the folder is as it was.
    void nomiNonAmmessi_data()
    {
        QTest::addColumn<QStringList>("opzioni");
        QTest::addColumn<QByteArray>("contenitore");
        QTest::addColumn<bool>("operatori");
        QTest::addColumn<QString>("nome");
        QTest::newRow("tabelle: i file del programma") << QStringList{"--guasto", "aggiornatabelle:propri"} << QByteArray()
                                                       << false << "QUIRDAL.mdb";
        QTest::newRow("operatori: i file del programma") << QStringList{"--guasto", "aggiornadb:propri"} << QByteArray()
                                                         << true << "QUIRDAL.mdb";
        QTest::newRow("tabelle dell'ente") << QStringList{}
                                           << tabella("Province.txt", "#001#,#AL#,#A#,#01#\r\n")
                + tabella("CorsiProp.txt", "#INSTALLAZIONE#\r\n") << false << "CorsiProp.txt";
        QTest::newRow("domande") << QStringList{} << tabella("installazione.TXT", "#INSTALLAZIONE#\r\n") << false
                                 << "installazione.TXT";
        QTest::newRow("nome ignoto") << QStringList{} << tabella("Not Found", "") << false << "Not Found";
        // Trimmed, a leading blank makes a data line; a leading 0xA0 makes a name.
        QTest::newRow("spazio non separabile") << QStringList{} << QByteArray("\xA0#x/../../f\r\n#y#\r\n") << false
                                               << QString::fromUtf8("\u00A0#x/../../f");
        QTest::newRow("byte a caso") << QStringList{"--guasto", "aggiornatabelle:casuale"} << QByteArray() << false << "";
        QTest::newRow("cinquemila file") << QStringList{} << QByteArray("aggiorna.tab\r\nEOF\r\n").repeated(5000) << false
                                         << "";
    }
    void nomiNonAmmessi()
    {
        QFETCH(QStringList, opzioni);
        QFETCH(QByteArray, contenitore);
        QFETCH(bool, operatori);
        QFETCH(QString, nome);
        Banco b(opzioni, contenitore);
        const QStringList prima = b.cartella();
        QVERIFY(!b.scarica(operatori));
        QCOMPARE(b.cartella(), prima);
        QVERIFY2(b.a.dialoghi.ultimo().endsWith(QStringLiteral(" Nessun file è stato scritto.")),
                 qPrintable(b.a.dialoghi.ultimo()));
        if (!nome.isEmpty())
            QCOMPARE(b.a.dialoghi.ultimo(),
                     QStringLiteral("La risposta del server contiene un nome di file non ammesso: ") + nome
                         + QStringLiteral(". Nessun file è stato scritto."));
        QCOMPARE(b.a.db.valoreScalare(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    }

    // The expected names, in any letter case, are written under the program's spelling;
    // a line the check reads as data is written as data, never as a name.
    void nomiAmmessi()
    {
        const QString fuga = QStringLiteral("quirdal-fuga-") + QFileInfo(QDir::tempPath()).fileName()
            + QString::number(QCoreApplication::applicationPid());
        Banco b({}, tabella("PROVINCE.TXT", "#001#,#AL#,#ALFA#,#01#\r\n #x/../../" + fuga.toLatin1() + "\r\n")
                        + tabella("Aggiorna.Tab", ""));
        QVERIFY2(b.scarica(false), qPrintable(b.a.dialoghi.ultimo()));
        QFile p(b.a.percorso(QStringLiteral("Province.txt")));
        QVERIFY(p.open(QIODevice::ReadOnly));
        QCOMPARE(p.readAll(), "#001#,#AL#,#ALFA#,#01#\r\n#x/../../" + fuga.toLatin1() + "\r\n");
        QVERIFY(QFile::exists(b.a.percorso(QStringLiteral("aggiorna.tab"))));
        QVERIFY(!QFile::exists(QDir::cleanPath(b.a.percorso(QStringLiteral("#x/../../") + fuga))));
        QVERIFY(!QFile::exists(b.a.percorso(QStringLiteral("$tmpDenOp.txt"))));
    }

    // An error status is a transfer error whatever its body, and so is a body that
    // cannot be decoded.
    void statoDiErrore_data()
    {
        QTest::addColumn<QStringList>("opzioni");
        QTest::addColumn<QByteArray>("contenitore");
        QTest::addColumn<QString>("inizio");
        QTest::newRow("500 con le tabelle") << QStringList{"--guasto", "aggiornatabelle:stato500"} << QByteArray()
                                            << "Si è verificato un errore in trasmissione, 500 : ";
        QTest::newRow("404 Not Found") << QStringList{"--guasto", "aggiornatabelle:stato404"} << QByteArray("Not Found")
                                       << "Si è verificato un errore in trasmissione, 404 : ";
        QTest::newRow("gzip illeggibile") << QStringList{"--guasto", "aggiornatabelle:compresso"} << QByteArray()
                                          << "Si è verificato un errore in trasmissione, 12152 : ";
    }
    void statoDiErrore()
    {
        QFETCH(QStringList, opzioni);
        QFETCH(QByteArray, contenitore);
        QFETCH(QString, inizio);
        Banco b(opzioni, contenitore);
        const QStringList prima = b.cartella();
        QVERIFY(!b.scarica(false));
        QCOMPARE(b.cartella(), prima);
        QCOMPARE(b.a.dialoghi.messaggi.last().titolo, kTitoloTabelle);
        QVERIFY2(b.a.dialoghi.ultimo().startsWith(inizio), qPrintable(b.a.dialoghi.ultimo()));
    }

    // Only digits, trimmed, as many as the record holds; anything else opens no application.
    void numeroDomanda_data()
    {
        QTest::addColumn<QStringList>("opzioni");
        QTest::addColumn<int>("esito");
        QTest::addColumn<QString>("numero");
        const int server = int(EsitoNumero::ErroreServer);
        for (const char *n : {"abc", "-5", "1#,#X#,#Y", "12%0D%0A34", "12%003", "1.5", "1 2", "%00"})
            QTest::newRow(n) << QStringList{QStringLiteral("--numero=") + QString::fromUtf8(n)} << server << "";
        QTest::newRow("51 cifre") << QStringList{QStringLiteral("--numero=") + QString(51, QLatin1Char('7'))} << server << "";
        QTest::newRow("pagina HTML") << QStringList{"--guasto", "nreg:html"} << server << "";
        QTest::newRow("byte a caso") << QStringList{"--guasto", "nreg:casuale"} << server << "";
        QTest::newRow("500 77777") << QStringList{"--numero=77777", "--guasto", "nreg:stato500"}
                                   << int(EsitoNumero::Fallito) << "";
        QTest::newRow("tra spazi") << QStringList{"--numero=%20%2000123%20%0D%0A"} << int(EsitoNumero::Ottenuto)
                                   << "00123";
        QTest::newRow("50 cifre") << QStringList{QStringLiteral("--numero=") + QString(50, QLatin1Char('9'))}
                                  << int(EsitoNumero::Ottenuto) << QString(50, QLatin1Char('9'));
    }
    void numeroDomanda()
    {
        QFETCH(QStringList, opzioni);
        QFETCH(int, esito);
        QFETCH(QString, numero);
        Banco b(opzioni);
        QCOMPARE(int(b.numero()), esito);
        QCOMPARE(b.a.db.valoreScalare(QStringLiteral("SELECT group_concat(NumDoma) FROM Installazione")).toString(), numero);
        if (esito == int(EsitoNumero::ErroreServer))
            QCOMPARE(b.a.dialoghi.ultimo(), QStringLiteral("Si è verificato un errore sul server sicuro della Regione "
                                                           "durante il recupero del numero di domanda.\r\nContattare il "
                                                           "servizio di assistenza V.T.Z."));
        else if (esito == int(EsitoNumero::Fallito))
            QVERIFY(b.a.dialoghi.ultimo().startsWith(QStringLiteral("Si è verificato un errore: 500 : ")));
    }

    void credenzialiErrate()
    {
        Banco b;
        b.a.sessione.gPwdConnessione = QStringLiteral("quirdal:sbagliata@");
        QCOMPARE(b.numero(), EsitoNumero::Fallito);
        QVERIFY(b.a.dialoghi.ultimo().startsWith(QStringLiteral("Si è verificato un errore: 401 : ")));
        QCOMPARE(b.domande(), 0);
    }

    // A number already stored, whatever it holds, cannot add fields or lines to the
    // records, nor leave the folder through the file name.
    void numeroGiaRegistratoPulito()
    {
        Ambiente a;
        a.pronto();
        test::preparaDomanda(a);
        a.db.esegui(QStringLiteral("UPDATE Installazione SET NumDoma=? WHERE Prov='001'"),
                    {QStringLiteral("1#,#X\r\n../2")});
        mCreaFileTrasm m(*a.contesto);
        QVERIFY(m.CreaFile(QStringLiteral("001"), QStringLiteral("A"), QStringLiteral("7")));
        QCOMPARE(m.gNomeFileTrasm(), QStringLiteral("QUIRDAL_001_1SHARP,SHARPX .._2.A7"));
        QFile f(a.percorso(m.gNomeFileTrasm()));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QFile riferimento(QStringLiteral(QUIRDAL_DATI_TEST "/trasmissione/QUIRDAL_001_000123.A7"));
        QVERIFY(riferimento.open(QIODevice::ReadOnly));
        const QList<QByteArray> righe = f.readAll().split('\n'), attese = riferimento.readAll().split('\n');
        QCOMPARE(righe.size(), attese.size());
        for (qsizetype i = 0; i + 1 < righe.size(); ++i) {
            QCOMPARE(righe[i].count("#,#"), attese[i].count("#,#"));
            if (!righe[i].startsWith("#Z#"))
                QVERIFY2(righe[i].mid(2).startsWith("#,#1SHARP,SHARPX ../2#,#"), righe[i].constData());
        }
    }

    // No message shows a password: the addresses appear without their user part.
    void senzaPassword_data()
    {
        QTest::addColumn<QString>("nreg");
        QTest::addColumn<bool>("invio");
        QTest::addColumn<QString>("indirizzo");
        QTest::newRow("numero su http") << "http://127.0.0.1:27465/cgi-bin/fp/nreg" << false
                                        << "Indirizzo del servizio non valido: http://127.0.0.1:27465/cgi-bin/fp/nreg";
        QTest::newRow("numero illeggibile") << "ht tp://127.0.0.1/nreg" << false
                                            << "Indirizzo del servizio non valido: ht tp://127.0.0.1/nreg";
        QTest::newRow("invio senza server")
            << "" << true << "Indirizzo del servizio non valido: https:///cgi-bin/fp/upload/allegati_fp_upload";
    }
    void senzaPassword()
    {
        QFETCH(QString, nreg);
        QFETCH(bool, invio);
        QFETCH(QString, indirizzo);
        Banco b;
        test::preparaDomanda(b.a);
        b.a.ini.scrivi(QStringLiteral("CONNESSIONE"), QStringLiteral("NREG"), nreg);
        b.a.sessione.gPwdConnessione = QStringLiteral("quirdal:Segreto%23Pw99@");
        if (invio)
            QVERIFY(!InviaFile(*b.a.contesto, *b.t, QStringLiteral("001"), QStringLiteral("A"), QStringLiteral("7")));
        else
            QCOMPARE(b.numero(), EsitoNumero::Fallito);
        const QString tutto = b.a.dialoghi.testiMessaggi().join(QLatin1Char('\n'));
        QVERIFY2(tutto.contains(indirizzo), qPrintable(tutto));
        for (const char *segreto : {"Segreto", "quirdal:", "kestr", "robot"})
            QVERIFY2(!tutto.contains(QLatin1String(segreto), Qt::CaseInsensitive), segreto);
    }

    // Nothing is written through a link: one in place of a reply's file refuses the
    // reply; one in place of the temporary file is removed, not followed.
    void collegamentiSimbolici_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<bool>("riuscito");
        QTest::newRow("file della risposta") << "Province.txt" << false;
        QTest::newRow("file temporaneo") << "$tmpDenOp.txt" << true;
    }
    void collegamentiSimbolici()
    {
        QFETCH(QString, nome);
        QFETCH(bool, riuscito);
        Banco b;
        const QString fuori = b.appoggio.filePath(QStringLiteral("fuori.txt"));
        QFile f(fuori);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("ESTERNO");
        f.close();
        QFile::remove(b.a.percorso(nome));
        QVERIFY(QFile::link(fuori, b.a.percorso(nome)));
        QCOMPARE(b.scarica(false), riuscito);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("ESTERNO"));
        if (!riuscito)
            QCOMPARE(b.a.dialoghi.ultimo(), QStringLiteral("Il file Province.txt della cartella del programma è un "
                                                           "collegamento simbolico e non viene sovrascritto. Nessun file "
                                                           "è stato scritto."));
        QCOMPARE(QFile::exists(b.a.percorso(QStringLiteral("aggiorna.tab"))), riuscito);
    }

    // A reply streams to disk: the memory it takes does not grow with it.
    void rispostaGrande()
    {
        Banco b;
        QFile grande(b.server->dati.filePath(QStringLiteral("tabelle/Certif.txt")));
        QVERIFY(grande.open(QIODevice::WriteOnly));
        const QByteArray descrizione(250, 'D');
        for (int i = 0; i < 250000; ++i) // 64 MB
            grande.write("#" + QByteArray::number(i) + "#,#" + descrizione + "#\r\n");
        grande.close();
        const test::PiccoMemoria picco;
        QVERIFY2(b.scarica(false), qPrintable(b.a.dialoghi.ultimo()));
        QVERIFY2(picco.crescitaMB() < 32, qPrintable(QString::number(picco.crescitaMB())));
        QCOMPARE(QFileInfo(b.a.percorso(QStringLiteral("Certif.txt"))).size(), grande.size());
        // Above the limit, refused before anything is unpacked.
        QFile::remove(b.a.percorso(QStringLiteral("Certif.txt")));
        b.t->setMassimoScarico(1024 * 1024);
        const QStringList prima = b.cartella();
        QVERIFY(!b.scarica(false));
        QVERIFY2(b.a.dialoghi.ultimo().startsWith(QStringLiteral("Si è verificato un errore in trasmissione, 12152 : La "
                                                                 "risposta del server supera il limite di 1048576 byte.")),
                 qPrintable(b.a.dialoghi.ultimo()));
        QCOMPARE(b.cartella(), prima);
    }

    // Versions that are not numbers are a server error, not a pass; "S" refuses anyway.
    void versioniIlleggibili_data()
    {
        QTest::addColumn<QString>("risposta");
        QTest::addColumn<QString>("messaggio");
        const QString errore =
            QStringLiteral("Errore di connessione al server. Si consiglia di riprovare in un secondo momento.");
        QTest::newRow("lettere") << "#abc#def#N#x" << errore;
        QTest::newRow("venti cifre") << "#1.0.0#1.0.12345678901234567890#N#x" << errore;
        QTest::newRow("parte vuota") << "#1..0#1.0.0#M#x" << errore;
        QTest::newRow("minima vuota") << "##1.0.0#N#x" << errore;
        QTest::newRow("segno") << "#-1.0.0#1.0.0#N#x" << errore;
        QTest::newRow("S comunque") << "#abc#def#S#x"
                                    << "La presente versione dell'applicativo ( 1.0.6 ) non è più gestita dalla Regione.\r\n"
                                       "Impossibile effettuare la trasmissione, per ulteriori informazioni contattare il "
                                       "servizio di assistenza VTZ.";
    }
    void versioniIlleggibili()
    {
        QFETCH(QString, risposta);
        QFETCH(QString, messaggio);
        Banco b({QStringLiteral("--versione=") + risposta});
        QVERIFY(!VerificaVersione(*b.a.contesto, *b.t, QStringLiteral("1.0.6")));
        QCOMPARE(b.a.dialoghi.ultimo(), messaggio);
        QCOMPARE(b.a.dialoghi.messaggi.size(), 1);
    }

    void indirizzoMostrato_data()
    {
        QTest::addColumn<QString>("indirizzo");
        QTest::addColumn<QString>("mostrato");
        QTest::newRow("https") << "https://u:p%23w@regione.example:8443/nreg" << "https://regione.example:8443/nreg";
        QTest::newRow("senza credenziali") << "https://regione.example/nreg" << "https://regione.example/nreg";
        QTest::newRow("password con @") << "ht tp://u:p@w@host/x" << "ht tp://host/x";
        QTest::newRow("senza schema") << "u:pw@host/x" << "host/x";
    }
    void indirizzoMostrato()
    {
        QFETCH(QString, indirizzo);
        QFETCH(QString, mostrato);
        QCOMPARE(indirizzoMostrabile(indirizzo), mostrato);
    }
};

QTEST_GUILESS_MAIN(TestRisposteOstili)
#include "tst_risposte_ostili.moc"
