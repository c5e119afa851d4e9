<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="pl">
<context>
    <name>TfrmTrevalo</name>
    <message>
        <source>Odświeżanie</source>
        <translation>Report rate</translation>
    </message>
    <message>
        <source>Interpolacja</source>
        <translation>Path</translation>
    </message>
    <message>
        <source>Rozdzielczość</source>
        <translation>Resolution</translation>
    </message>
    <message>
        <source>Analiza</source>
        <translation>Analysis</translation>
    </message>
    <message>
        <source>Przyciski</source>
        <translation>Buttons</translation>
    </message>
    <message>
        <source>Czujnik</source>
        <translation>Sensor</translation>
    </message>
    <message>
        <source>O programie</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Pole pomiaru częstotliwości pobierania danych z myszki</source>
        <translation>Area for measuring the mouse's report rate</translation>
    </message>
    <message>
        <source>Wynik pomiaru:</source>
        <translation>Result:</translation>
    </message>
    <message>
        <source>pomiar...</source>
        <translation>measuring...</translation>
    </message>
    <message>
        <source>Czyść</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>Wynik pomiaru rozdzielczości:</source>
        <translation>Measured resolution:</translation>
    </message>
    <message>
        <source>Punkt początkowy:</source>
        <translation>Start point:</translation>
    </message>
    <message>
        <source>Punkt końcowy:</source>
        <translation>End point:</translation>
    </message>
    <message>
        <source>Zmierzone DPI:</source>
        <translation>Measured DPI:</translation>
    </message>
    <message>
        <source>Długość przesunięcia myszki:</source>
        <translation>Mouse travel:</translation>
    </message>
</context>
<context>
    <name>about</name>
    <message>
        <source>Podziękowania dla </source>
        <translation>Thanks to </translation>
    </message>
    <message>
        <source> oraz </source>
        <translation> and </translation>
    </message>
    <message>
        <source> z forum </source>
        <translation> from </translation>
    </message>
    <message>
        <source>za pomysł na benchmark myszy</source>
        <translation>for the idea of a mouse benchmark</translation>
    </message>
</context>
<context>
    <name>cli</name>
    <message>
        <source>Kestovan: pomiar myszki. Bez opcji otwiera okno programu.</source>
        <translation>Kestovan: a mouse benchmark. Without options it opens the program's window.</translation>
    </message>
    <message>
        <source>--%1 i --%2 nie mogą być użyte razem</source>
        <translation>--%1 and --%2 cannot be used together</translation>
    </message>
    <message>
        <source>brak polecenia; --help wymienia polecenia</source>
        <translation>no command; --help lists the commands</translation>
    </message>
</context>
<context>
    <name>ui::Plot</name>
    <message>
        <source>Zapisz jako PNG…</source>
        <translation>Save as PNG…</translation>
    </message>
    <message>
        <source>Obrazy PNG (*.png)</source>
        <translation>PNG images (*.png)</translation>
    </message>
    <message>
        <source>Zapisz jako PDF…</source>
        <translation>Save as PDF…</translation>
    </message>
    <message>
        <source>Dokumenty PDF (*.pdf)</source>
        <translation>PDF documents (*.pdf)</translation>
    </message>
    <message>
        <source>Pokaż całość</source>
        <translation>Show all</translation>
    </message>
    <message>
        <source>Zapisz wykres</source>
        <translation>Save the plot</translation>
    </message>
</context>
</TS>
