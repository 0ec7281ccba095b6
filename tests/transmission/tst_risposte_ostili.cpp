// The exchanges with a server that answers as an attacker or a broken server would,
// over real TLS against the simulator: what the program folder holds afterwards.
#include "db/CatalogoCopie.h"
#include "support/Memoria.h"
#include "support/ServerFinto.h"
#include "transmission/CreaFileTrasm.h"
#include "support/Domanda.h"
#include "transmission/ServiziRegione.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

using namespace quirdal;
using quirdal::test::Ambiente;
using quirdal::test::ServerFinto;
using namespace Qt::StringLiterals;

namespace {

const QString kTitoloTabelle = u"Installazione base dati - scarico tabelle di decodifica"_s;
const QString kErroreNumero = u"Si è verificato un errore sul server sicuro della Regione durante il recupero del "
                              "numero di domanda.\r\nContattare il servizio di assistenza V.T.Z."_s;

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
        a.sessione.gPwdConnessione = u"quirdal:Valdoria2009@"_s;
        t = std::make_unique<Trasferimento>(a.dir.path(), *a.utente);
        t->setAttesaMassima(20000);
        a.scrivi(u"Province.txt"_s, "#VECCHIO#\r\n");
    }
    bool scarica(bool operatori)
    {
        const QStringList voci{vocePerScarico(u"A"_s, u"101"_s)};
        return operatori ? scaricaDatiOperatori(*a.contesto, *t, voci) : scaricaTabelle(*a.contesto, *t, voci);
    }
    EsitoNumero numero() { return richiediNumeroDomanda(*a.contesto, *t, u"001"_s, u"A"_s, u"7"_s, u"a@b.it"_s); }
    // Every file of the folder and below, with a digest of its bytes.
    QStringList cartella() const
    {
        QStringList r;
        QDirIterator it(a.dir.path(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString p = it.next();
            r << QDir(a.dir.path()).relativeFilePath(p) + u' '
                    + QString::fromLatin1(QCryptographicHash::hash(test::leggiFile(p), QCryptographicHash::Sha1).toHex());
        }
        r.sort();
        return r;
    }
    // Every row of every table: on the server the database is not a file of the folder.
    QStringList righeDb()
    {
        QStringList r;
        for (const InfoTabella &t : a.db.elencoTabelle()) {
            if (t.tipo != u"TABLE"_s)
                continue;
            QSqlQuery q = a.db.seleziona(u"SELECT * FROM "_s + t.nome);
            while (q.next()) {
                QString riga = t.nome;
                for (int i = 0; i < q.record().count(); ++i)
                    riga += u'|' + q.value(i).toString();
                r << riga;
            }
        }
        r.sort();
        return r;
    }
};

QByteArray tabella(const QByteArray &nome, const QByteArray &righe) { return nome + "\r\n" + righe + "EOF\r\n"; }

// "…" at either end of the expected text stands for whatever the message has there.
void confronta(const QString &testo, const QString &atteso)
{
    if (atteso.startsWith(u'…'))
        QVERIFY2(testo.endsWith(atteso.mid(1)), qPrintable(testo));
    else if (atteso.endsWith(u'…'))
        QVERIFY2(testo.startsWith(atteso.chopped(1)), qPrintable(testo));
    else
        QCOMPARE(testo, atteso);
}

} // namespace

class TestRisposteOstili : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Nothing of a refused reply is written, and the folder is as it was; an error status
    // is a transfer error whatever its body, and so is a body that cannot be decoded.
    void rispostaRifiutata_data()
    {
        QTest::addColumn<QStringList>("opzioni");
        QTest::addColumn<QByteArray>("contenitore");
        QTest::addColumn<bool>("operatori");
        QTest::addColumn<QString>("messaggio");
        const QString nome = u"La risposta del server contiene un nome di file non ammesso: %1. Nessun file è stato scritto."_s;
        const QString trasmissione = u"Si è verificato un errore in trasmissione, %1 : …"_s;
        const QString nessuno = u"… Nessun file è stato scritto."_s;
        auto riga = [](const char *n, const QStringList &opzioni, const QByteArray &contenitore, const QString &messaggio,
                       bool operatori = false) { QTest::newRow(n) << opzioni << contenitore << operatori << messaggio; };
        auto guasto = [](const char *g) { return QStringList{u"--guasto"_s, QString::fromLatin1(g)}; };
        riga("tabelle: i file del programma", guasto("aggiornatabelle:propri"), {}, nome.arg("QUIRDAL.mdb"));
        riga("operatori: i file del programma", guasto("aggiornadb:propri"), {}, nome.arg("QUIRDAL.mdb"), true);
        riga("tabelle dell'ente", {},
             tabella("Province.txt", "#001#,#AL#,#A#,#01#\r\n") + tabella("CorsiProp.txt", "#INSTALLAZIONE#\r\n"),
             nome.arg("CorsiProp.txt"));
        riga("domande", {}, tabella("installazione.TXT", "#INSTALLAZIONE#\r\n"), nome.arg("installazione.TXT"));
        riga("nome ignoto", {}, tabella("Not Found", ""), nome.arg("Not Found"));
        // Trimmed, a leading blank makes a data line; a leading 0xA0 makes a name.
        riga("spazio non separabile", {}, "\xA0#x/../../f\r\n#y#\r\n", nome.arg(u"\u00A0#x/../../f"_s));
        riga("byte a caso", guasto("aggiornatabelle:casuale"), {}, nessuno);
        riga("cinquemila file", {}, QByteArray("aggiorna.tab\r\nEOF\r\n").repeated(5000), nessuno);
        riga("500 con le tabelle", guasto("aggiornatabelle:stato500"), {}, trasmissione.arg(500));
        riga("404 Not Found", guasto("aggiornatabelle:stato404"), "Not Found", trasmissione.arg(404));
        riga("gzip illeggibile", guasto("aggiornatabelle:compresso"), {}, trasmissione.arg(12152));
    }
    void rispostaRifiutata()
    {
        QFETCH(QStringList, opzioni);
        QFETCH(QByteArray, contenitore);
        QFETCH(bool, operatori);
        QFETCH(QString, messaggio);
        Banco b(opzioni, contenitore);
        const QStringList prima = b.cartella(), righe = b.righeDb();
        QVERIFY(!b.scarica(operatori));
        QCOMPARE(b.cartella(), prima);
        QCOMPARE(b.righeDb(), righe);
        confronta(b.a.dialoghi.ultimo(), messaggio);
        if (!operatori)
            QCOMPARE(b.a.dialoghi.messaggi.last().titolo, kTitoloTabelle);
        // The file's own check; a server keeps its pages whole itself (its log and checksums).
        if (!b.a.suServer())
            QCOMPARE(b.a.valore(sql::copie::kVerificaIntegrita.testo()), u"ok"_s);
    }

    // The expected names, in any letter case, are written under the program's spelling;
    // a line the check reads as data is written as data, never as a name.
    void nomiAmmessi()
    {
        const QByteArray fuga = "quirdal-fuga-" + QFileInfo(QDir::tempPath()).fileName().toLatin1()
            + QByteArray::number(QCoreApplication::applicationPid());
        Banco b({},
                tabella("PROVINCE.TXT", "#001#,#AL#,#ALFA#,#01#\r\n #x/../../" + fuga + "\r\n") + tabella("Aggiorna.Tab", ""));
        QVERIFY2(b.scarica(false), qPrintable(b.a.dialoghi.ultimo()));
        QCOMPARE(b.a.leggi(u"Province.txt"_s), "#001#,#AL#,#ALFA#,#01#\r\n#x/../../" + fuga + "\r\n");
        QVERIFY(b.a.esiste(u"aggiorna.tab"_s));
        QVERIFY(!QFile::exists(QDir::cleanPath(b.a.percorso(u"#x/../../"_s + QString::fromLatin1(fuga)))));
        QVERIFY(!b.a.esiste(u"$tmpDenOp.txt"_s));
    }

    // Only digits, trimmed, as many as the record holds; anything else opens no application,
    // and neither do credentials the server refuses.
    void numeroDomanda_data()
    {
        QTest::addColumn<QStringList>("opzioni");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("esito");
        QTest::addColumn<QString>("numero");
        QTest::addColumn<QString>("messaggio");
        const QString pw = u"quirdal:Valdoria2009@"_s;
        auto numero = [](const QString &n) { return QStringList{u"--numero="_s + n}; };
        auto rifiutato = [&](const char *riga, const QStringList &opzioni) {
            QTest::newRow(riga) << opzioni << pw << int(EsitoNumero::ErroreServer) << QString() << kErroreNumero;
        };
        for (const char *n : {"abc", "-5", "1#,#X#,#Y", "12%0D%0A34", "12%003", "1.5", "1 2", "%00"})
            rifiutato(n, numero(QString::fromUtf8(n)));
        rifiutato("51 cifre", numero(QString(51, u'7')));
        rifiutato("pagina HTML", {u"--guasto"_s, u"nreg:html"_s});
        rifiutato("byte a caso", {u"--guasto"_s, u"nreg:casuale"_s});
        QTest::newRow("500 77777") << QStringList{u"--numero=77777"_s, u"--guasto"_s, u"nreg:stato500"_s} << pw
                                   << int(EsitoNumero::Fallito) << "" << u"Si è verificato un errore: 500 : …"_s;
        QTest::newRow("credenziali errate") << QStringList() << u"quirdal:sbagliata@"_s << int(EsitoNumero::Fallito) << ""
                                            << u"Si è verificato un errore: 401 : …"_s;
        QTest::newRow("tra spazi") << numero(u"%20%2000123%20%0D%0A"_s) << pw << int(EsitoNumero::Ottenuto) << "00123"
                                   << "";
        QTest::newRow("50 cifre") << numero(QString(50, u'9')) << pw << int(EsitoNumero::Ottenuto) << QString(50, u'9') << "";
    }
    void numeroDomanda()
    {
        QFETCH(QStringList, opzioni);
        QFETCH(QString, password);
        QFETCH(int, esito);
        QFETCH(QString, numero);
        QFETCH(QString, messaggio);
        Banco b(opzioni);
        b.a.sessione.gPwdConnessione = password;
        QCOMPARE(int(b.numero()), esito);
        QCOMPARE(b.a.lista(u"SELECT NumDoma FROM Installazione ORDER BY GrupOpe, Operatore, Prov"_s), numero);
        QCOMPARE(b.a.conta(u"Installazione"_s), numero.isEmpty() ? 0 : 1);
        if (!messaggio.isEmpty())
            confronta(b.a.dialoghi.ultimo(), messaggio);
    }

    // A number already stored, whatever it holds, cannot add fields or lines to the
    // records, nor leave the folder through the file name.
    void numeroGiaRegistratoPulito()
    {
        Ambiente a;
        a.pronto();
        test::preparaDomanda(a);
        a.db.esegui(u"UPDATE Installazione SET NumDoma=? WHERE Prov='001'"_s, {u"1#,#X\r\n../2"_s});
        mCreaFileTrasm m(*a.contesto);
        QVERIFY(m.CreaFile(u"001"_s, u"A"_s, u"7"_s));
        QCOMPARE(m.gNomeFileTrasm(), u"QUIRDAL_001_1SHARP,SHARPX .._2.A7"_s);
        const QList<QByteArray> righe = a.leggi(m.gNomeFileTrasm()).split('\n');
        const QList<QByteArray> attese = test::leggiFile(QUIRDAL_DATI_TEST "/trasmissione/QUIRDAL_001_000123.A7"_L1).split('\n');
        QCOMPARE(righe.size(), attese.size());
        QVERIFY(righe.size() > 1);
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
        QTest::newRow("invio senza server") << "" << true
                                            << "Indirizzo del servizio non valido: https:///cgi-bin/fp/upload/allegati_fp_upload";
    }
    void senzaPassword()
    {
        QFETCH(QString, nreg);
        QFETCH(bool, invio);
        QFETCH(QString, indirizzo);
        Banco b;
        test::preparaDomanda(b.a);
        b.a.ini.scrivi(u"CONNESSIONE"_s, u"NREG"_s, nreg);
        b.a.sessione.gPwdConnessione = u"quirdal:Segreto%23Pw99@"_s;
        if (invio)
            QVERIFY(!InviaFile(*b.a.contesto, *b.t, u"001"_s, u"A"_s, u"7"_s));
        else
            QCOMPARE(b.numero(), EsitoNumero::Fallito);
        const QString tutto = b.a.dialoghi.testiMessaggi().join(u'\n');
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
        const QString fuori = b.appoggio.filePath(u"fuori.txt"_s);
        QVERIFY(test::scriviFile(fuori, "ESTERNO"));
        QFile::remove(b.a.percorso(nome));
        QVERIFY(QFile::link(fuori, b.a.percorso(nome)));
        QCOMPARE(b.scarica(false), riuscito);
        QCOMPARE(test::leggiFile(fuori), QByteArray("ESTERNO"));
        if (!riuscito)
            QCOMPARE(b.a.dialoghi.ultimo(),
                     u"Il file Province.txt della cartella del programma è un collegamento "
                     "simbolico e non viene sovrascritto. Nessun file è stato scritto."_s);
        QCOMPARE(b.a.esiste(u"aggiorna.tab"_s), riuscito);
    }

    // A reply streams to disk: the memory it takes does not grow with it.
    void rispostaGrande()
    {
        Banco b;
        QFile grande(b.server->dati.filePath(u"tabelle/Certif.txt"_s));
        QVERIFY(grande.open(QIODevice::WriteOnly));
        const QByteArray descrizione(250, 'D');
        for (int i = 0; i < 250000; ++i) // 64 MB
            grande.write("#" + QByteArray::number(i) + "#,#" + descrizione + "#\r\n");
        grande.close();
        const test::PiccoMemoria picco;
        QVERIFY2(b.scarica(false), qPrintable(b.a.dialoghi.ultimo()));
        QVERIFY2(picco.crescitaMB() < 32, qPrintable(QString::number(picco.crescitaMB())));
        QCOMPARE(QFileInfo(b.a.percorso(u"Certif.txt"_s)).size(), grande.size());
        // Above the limit, refused before anything is unpacked.
        QFile::remove(b.a.percorso(u"Certif.txt"_s));
        b.t->setMassimoScarico(1024 * 1024);
        const QStringList prima = b.cartella();
        QVERIFY(!b.scarica(false));
        confronta(b.a.dialoghi.ultimo(),
                  u"Si è verificato un errore in trasmissione, 12152 : La risposta del server "
                  "supera il limite di 1048576 byte.…"_s);
        QCOMPARE(b.cartella(), prima);
    }

    // Versions that are not numbers are a server error, not a pass; "S" refuses anyway.
    void versioniIlleggibili_data()
    {
        QTest::addColumn<QString>("risposta");
        QTest::addColumn<QString>("messaggio");
        for (const char *r :
             {"#abc#def#N#x", "#1.0.0#1.0.12345678901234567890#N#x", "#1..0#1.0.0#M#x", "##1.0.0#N#x", "#-1.0.0#1.0.0#N#x"})
            QTest::newRow(r) << r << "Errore di connessione al server. Si consiglia di riprovare in un secondo momento.";
        QTest::newRow("S comunque") << "#abc#def#S#x"
                                    << "La presente versione dell'applicativo ( 1.0.6 ) non è più gestita dalla Regione.\r\n"
                                       "Impossibile effettuare la trasmissione, per ulteriori informazioni contattare il "
                                       "servizio di assistenza VTZ.";
    }
    void versioniIlleggibili()
    {
        QFETCH(QString, risposta);
        QFETCH(QString, messaggio);
        Banco b({u"--versione="_s + risposta});
        QVERIFY(!VerificaVersione(*b.a.contesto, *b.t, u"1.0.6"_s));
        QCOMPARE(b.a.dialoghi.testiMessaggi(), QStringList{messaggio});
    }

    void indirizzoMostrato_data()
    {
        QTest::addColumn<QString>("indirizzo");
        QTest::addColumn<QString>("mostrato");
        QTest::newRow("https") << "https://u:p%23w@regione.example:8443/nreg"
                               << "https://regione.example:8443/nreg";
        QTest::newRow("senza credenziali") << "https://regione.example/nreg"
                                           << "https://regione.example/nreg";
        QTest::newRow("password con @") << "ht tp://u:p@w@host/x"
                                        << "ht tp://host/x";
        QTest::newRow("senza schema") << "u:pw@host/x"
                                      << "host/x";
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
