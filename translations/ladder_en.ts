<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
<context>
    <name>Batch</name>
    <message>
        <source>ТЕКСТ</source>
        <translation>TEXT</translation>
    </message>
    <message>
        <source>--size: «%1» не размер ШИРИНАxВЫСОТА в пикселях</source>
        <translation>--size: “%1” is not a size WIDTHxHEIGHT in pixels</translation>
    </message>
    <message>
        <source>--scale: «%1» не целое от 1 до %2</source>
        <translation>--scale: “%1” is not a whole number from 1 to %2</translation>
    </message>
    <message>
        <source>--background: «%1» не white и не screen</source>
        <translation>--background: “%1” is neither white nor screen</translation>
    </message>
    <message>
        <source>С --fall: коэффициент трения о стену (по умолчанию 0).</source>
        <translation>With --fall: the friction coefficient at the wall (0 unless given).</translation>
    </message>
    <message>
        <source>С --fall: коэффициент трения о пол (по умолчанию 0).</source>
        <translation>With --fall: the friction coefficient at the floor (0 unless given).</translation>
    </message>
    <message>
        <source>С --fall: ускорение свободного падения, м/с² (по умолчанию 9.81).</source>
        <translation>With --fall: the gravity, m/s² (9.81 unless given).</translation>
    </message>
    <message>
        <source>Реальное падение под тяжестью, с трением и отрывом от стены: --save-data пишет его отсчёты, --save-image рисует его путь.</source>
        <translation>The real fall under gravity, with friction and leaving the wall: --save-data writes its samples, --save-image draws its path.</translation>
    </message>
    <message>
        <source>Записать точки в CSV; с --fall — отсчёты падения.</source>
        <translation>Write the points as CSV; with --fall, the fall&apos;s samples.</translation>
    </message>
    <message>
        <source>ФАЙЛ.csv</source>
        <translation>FILE.csv</translation>
    </message>
    <message>
        <source>С --fall: записать события падения в CSV.</source>
        <translation>With --fall: write the fall&apos;s events as CSV.</translation>
    </message>
    <message>
        <source>Записать график в PNG, SVG или PDF, по расширению.</source>
        <translation>Write the chart as PNG, SVG or PDF, by the extension.</translation>
    </message>
    <message>
        <source>ФАЙЛ</source>
        <translation>FILE</translation>
    </message>
    <message>
        <source>Размер графика в пикселях (по умолчанию как в окне, 458x425).</source>
        <translation>The chart&apos;s size in pixels (as in the window, 458x425, unless given).</translation>
    </message>
    <message>
        <source>ШxВ</source>
        <translation>WxH</translation>
    </message>
    <message>
        <source>Пикселей PNG на пиксель графика, от 1 до 8 (по умолчанию 1).</source>
        <translation>PNG pixels per pixel of the chart, from 1 to 8 (1 unless given).</translation>
    </message>
    <message>
        <source>Фон изображения: white — белая бумага, screen — как на экране (по умолчанию screen для PNG и SVG, white для PDF).</source>
        <translation>The picture&apos;s background: white, white paper; screen, as on the screen (screen for PNG and SVG, white for PDF unless given).</translation>
    </message>
    <message>
        <source>Язык: ru — русский (по умолчанию), en — английский.</source>
        <translation>The language: ru, Russian (the default); en, English.</translation>
    </message>
    <message>
        <source>Траектория ступеньки падающей лестницы. С файлом для записи (--save-…) вводит тексты в поля, моделирует и записывает файлы, без окна; без него открывает окно с введёнными текстами. Числа пишутся с точкой.</source>
        <translation>The path of a step of a falling ladder. Given a file to write (--save-…), types the texts into the fields, simulates and writes the files, without a window; without one, opens the window with the texts typed in. Numbers take a decimal point.</translation>
    </message>
    <message>
        <source>--%1: только с --save-image</source>
        <translation>--%1: only with --save-image</translation>
    </message>
    <message>
        <source>--lang: «%1» не ru и не en</source>
        <translation>--lang: “%1” is neither ru nor en</translation>
    </message>
    <message>
        <source>Лишний аргумент «%1»</source>
        <translation>Unexpected argument “%1”</translation>
    </message>
    <message>
        <source>--%1: только с --fall</source>
        <translation>--%1: only with --fall</translation>
    </message>
    <message>
        <source>--%1: не больше одного файла</source>
        <translation>--%1: at most one file</translation>
    </message>
    <message>
        <source>--%1: пустое имя файла</source>
        <translation>--%1: an empty file name</translation>
    </message>
    <message>
        <source>--%1 и --%2 называют один файл «%3»</source>
        <translation>--%1 and --%2 name one file “%3”</translation>
    </message>
    <message>
        <source>--scale: только для изображения PNG</source>
        <translation>--scale: only for a PNG image</translation>
    </message>
    <message>
        <source>Изображение больше %1 пикселей по стороне</source>
        <translation>The image is larger than %1 pixels a side</translation>
    </message>
    <message>
        <source>Аргумент «%1» не в кодировке имён файлов</source>
        <translation>The argument “%1” is not in the file names&apos; encoding</translation>
    </message>
    <message>
        <source>С --fall: коэффициент трения покоя о стену, не меньше --mu-wall (по умолчанию равен ему).</source>
        <translation>With --fall: the static friction coefficient at the wall, at least --mu-wall (equal to it unless given).</translation>
    </message>
    <message>
        <source>С --fall: коэффициент трения покоя о пол, не меньше --mu-floor (по умолчанию равен ему).</source>
        <translation>With --fall: the static friction coefficient at the floor, at least --mu-floor (equal to it unless given).</translation>
    </message>
    <message>
        <source>С --fall: масса лестницы, кг (по умолчанию 10).</source>
        <translation>With --fall: the ladder&apos;s mass, kg (10 unless given).</translation>
    </message>
    <message>
        <source>С --fall: масса человека на отслеживаемой ступеньке, кг (по умолчанию 0).</source>
        <translation>With --fall: the mass of the person on the tracked step, kg (0 unless given).</translation>
    </message>
    <message>
        <source>Записать в CSV, на какую ступеньку можно подняться: по строке на ступеньку 0…N, нужный коэффициент трения покоя о пол и держит ли он (1 или 0); рассчитывает и падение, как --fall.</source>
        <translation>Write as CSV how high one can climb: a row a step 0…N, the static friction coefficient at the floor it needs and whether that holds (1 or 0); also calculates the fall, as --fall does.</translation>
    </message>
</context>
<context>
    <name>ChartCommands</name>
    <message>
        <source>Вид</source>
        <translation>View</translation>
    </message>
    <message>
        <source>Язык</source>
        <translation>Language</translation>
    </message>
</context>
<context>
    <name>ChartExport</name>
    <message>
        <source>Неизвестный тип файла «%1»: изображение сохраняется в PNG, SVG или PDF</source>
        <translation>Unknown file type “%1”: the image is saved as PNG, SVG or PDF</translation>
    </message>
    <message>
        <source>Не удалось сжать изображение в PNG</source>
        <translation>Could not compress the image to PNG</translation>
    </message>
    <message>
        <source>В столбце данных больше значений, чем точек</source>
        <translation>The data column has more values than points</translation>
    </message>
    <message>
        <source>В столбце данных меньше значений, чем точек</source>
        <translation>The data column has fewer values than points</translation>
    </message>
</context>
<context>
    <name>ChartOutput</name>
    <message>
        <source>SVG и печать недоступны: %1</source>
        <translation>SVG and printing are not available: %1</translation>
    </message>
</context>
<context>
    <name>FallTexts</name>
    <message>
        <source>μ о стену = %1; μ о пол = %2; g = %3 м/с²</source>
        <translation>μ at the wall = %1; μ at the floor = %2; g = %3 m/s²</translation>
    </message>
    <message>
        <source> с</source>
        <translation> s</translation>
    </message>
</context>
<context>
    <name>FallView</name>
    <message>
        <source>Равный масштаб</source>
        <translation>Equal Scale</translation>
    </message>
    <message>
        <source>Равный масштаб: оси в одной длине на пиксель, стена и пол</source>
        <translation>Equal scale: both axes in one length per pixel, with the wall and the floor</translation>
    </message>
    <message>
        <source>Анимация падения</source>
        <translation>Fall Animation</translation>
    </message>
    <message>
        <source>Анимация падения лестницы</source>
        <translation>The ladder&apos;s fall, animated</translation>
    </message>
    <message>
        <source>Все ступеньки</source>
        <translation>Every Step</translation>
    </message>
    <message>
        <source>Пути всех ступенек</source>
        <translation>The paths of every step</translation>
    </message>
    <message>
        <source>Огибающая</source>
        <translation>Envelope</translation>
    </message>
    <message>
        <source>Огибающая положений лестницы</source>
        <translation>The envelope of the ladder&apos;s positions</translation>
    </message>
    <message>
        <source>Уравнение</source>
        <translation>Equation</translation>
    </message>
    <message>
        <source>Сравнивать с прежними</source>
        <translation>Compare with Earlier</translation>
    </message>
    <message>
        <source>Пуск / пауза</source>
        <translation>Play / Pause</translation>
    </message>
    <message>
        <source>Пуск и пауза анимации</source>
        <translation>Play and pause the animation</translation>
    </message>
    <message>
        <source>Шаг назад</source>
        <translation>Step Back</translation>
    </message>
    <message>
        <source>Шаг вперёд</source>
        <translation>Step Forward</translation>
    </message>
    <message>
        <source>В начало</source>
        <translation>To the Start</translation>
    </message>
    <message>
        <source>В конец</source>
        <translation>To the End</translation>
    </message>
    <message>
        <source>Быстрее</source>
        <translation>Faster</translation>
    </message>
    <message>
        <source>Медленнее</source>
        <translation>Slower</translation>
    </message>
    <message>
        <source>Силы</source>
        <translation>Forces</translation>
    </message>
    <message>
        <source>Силы на лестнице в весах, в анимации и у точки кривой; в покое трение пола берёт, сколько может, трение стены — остальное</source>
        <translation>The forces on the ladder in weights, in the animation and at a point of the curve; at rest the floor&apos;s friction takes what it can, the wall&apos;s the rest</translation>
    </message>
</context>
<context>
    <name>ForceArrows</name>
    <message>
        <source>вес лестницы = %1 веса</source>
        <translation>ladder&apos;s weight = %1 weights</translation>
    </message>
    <message>
        <source>вес человека = %1 веса</source>
        <translation>person&apos;s weight = %1 weights</translation>
    </message>
    <message>
        <source>стена: давление = %1, трение = %2 веса</source>
        <translation>wall: pressure = %1, friction = %2 weights</translation>
    </message>
    <message>
        <source>пол: давление = %1, трение = %2 веса</source>
        <translation>floor: pressure = %1, friction = %2 weights</translation>
    </message>
</context>
<context>
    <name>InputFields</name>
    <message>
        <source>Длина лестницы.</source>
        <translation>The ladder&apos;s length.</translation>
    </message>
    <message>
        <source>Количество ступенек.</source>
        <translation>The number of steps.</translation>
    </message>
    <message>
        <source>Начальный угол наклона, градусы.</source>
        <translation>The starting tilt, in degrees.</translation>
    </message>
    <message>
        <source>Шаг изменения угла, градусы.</source>
        <translation>The tilt&apos;s increment, in degrees.</translation>
    </message>
    <message>
        <source>Номер ступеньки.</source>
        <translation>The step&apos;s number.</translation>
    </message>
    <message>
        <source>Нет поля ввода %1</source>
        <translation>No input field %1</translation>
    </message>
</context>
<context>
    <name>Language</name>
    <message>
        <source>Окна будут на русском языке со следующего запуска программы.</source>
        <translation>The windows will be in English from the next start of the program.</translation>
    </message>
</context>
<context>
    <name>ModelTexts</name>
    <message>
        <source>начало</source>
        <translation>start</translation>
    </message>
    <message>
        <source>отрыв от стены</source>
        <translation>leaves the wall</translation>
    </message>
    <message>
        <source>низ встал</source>
        <translation>foot stops</translation>
    </message>
    <message>
        <source>низ скользит</source>
        <translation>foot slides</translation>
    </message>
    <message>
        <source>отрыв от пола</source>
        <translation>leaves the floor</translation>
    </message>
    <message>
        <source>удар</source>
        <translation>impact</translation>
    </message>
    <message>
        <source>покой</source>
        <translation>rest</translation>
    </message>
    <message>
        <source>Лестница стоит вертикально, в равновесии, и не падает</source>
        <translation>The ladder stands upright, in balance, and does not fall</translation>
    </message>
    <message>
        <source>Трение удерживает лестницу в покое</source>
        <translation>Friction holds the ladder at rest</translation>
    </message>
    <message>
        <source>Лестница легла на пол и не скользит по нему</source>
        <translation>The ladder lies on the floor and does not slide on it</translation>
    </message>
    <message>
        <source>Лестница легла на пол, проскользила по нему %1 м и остановилась через %2 с</source>
        <translation>The ladder lies on the floor; it slid %1 m along it and stopped after %2 s</translation>
    </message>
    <message>
        <source>Лестница легла на пол и скользит по нему со скоростью %1 м/с</source>
        <translation>The ladder lies on the floor and slides along it at %1 m/s</translation>
    </message>
    <message>
        <source>Верх лестницы снова ударяет о стену; удар лежит за пределами этой модели</source>
        <translation>The ladder&apos;s top strikes the wall again; the impact lies beyond this model</translation>
    </message>
    <message>
        <source>Низ лестницы отрывается от пола; свободный полёт лежит за пределами этой модели</source>
        <translation>The ladder&apos;s foot leaves the floor; a free flight lies beyond this model</translation>
    </message>
    <message>
        <source>Слишком малый шаг изм. угла: больше %1 точек</source>
        <translation>The tilt increment is too small: more than %1 points</translation>
    </message>
    <message>
        <source>Длина лестницы должна быть конечным числом</source>
        <translation>The ladder&apos;s length must be a finite number</translation>
    </message>
    <message>
        <source>Длина лестницы должна быть больше 0</source>
        <translation>The ladder&apos;s length must be greater than 0</translation>
    </message>
    <message>
        <source>Начальный наклон должен быть конечным числом</source>
        <translation>The start tilt must be a finite number</translation>
    </message>
    <message>
        <source>Начальный наклон должен быть не меньше 0 и меньше 90 градусов</source>
        <translation>The start tilt must be at least 0 and less than 90 degrees</translation>
    </message>
    <message>
        <source>Коэффициент трения о стену должен быть конечным числом</source>
        <translation>The wall&apos;s friction coefficient must be a finite number</translation>
    </message>
    <message>
        <source>Коэффициент трения о стену не может быть отрицательным</source>
        <translation>The wall&apos;s friction coefficient must not be negative</translation>
    </message>
    <message>
        <source>Коэффициент трения о пол должен быть конечным числом</source>
        <translation>The floor&apos;s friction coefficient must be a finite number</translation>
    </message>
    <message>
        <source>Коэффициент трения о пол не может быть отрицательным</source>
        <translation>The floor&apos;s friction coefficient must not be negative</translation>
    </message>
    <message>
        <source>Ускорение свободного падения должно быть конечным числом</source>
        <translation>The gravity must be a finite number</translation>
    </message>
    <message>
        <source>Ускорение свободного падения должно быть больше 0</source>
        <translation>The gravity must be greater than 0</translation>
    </message>
    <message>
        <source>Расстояние ступеньки от низа лестницы должно быть конечным числом</source>
        <translation>The step&apos;s distance from the foot must be a finite number</translation>
    </message>
    <message>
        <source>Интервал отсчётов должен быть конечным числом</source>
        <translation>The sample interval must be a finite number</translation>
    </message>
    <message>
        <source>Интервал отсчётов должен быть больше 0</source>
        <translation>The sample interval must be greater than 0</translation>
    </message>
    <message>
        <source>Длина и ускорение свободного падения дают слишком быстрое или медленное падение: √(L/g) и √(L·g) должны лежать между %1 и %2</source>
        <translation>The length and the gravity give a fall too fast or too slow to follow: √(L/g) and √(L·g) must lie within %1 and %2</translation>
    </message>
    <message>
        <source>Падение не закончилось за %1 шагов интегратора</source>
        <translation>The fall has not ended after %1 steps of the integrator</translation>
    </message>
    <message>
        <source>Падение не закончилось за %1 с</source>
        <translation>The fall has not ended after %1 s</translation>
    </message>
    <message>
        <source>При наклоне %1 градусов трение не допускает никакого движения жёсткой лестницы (парадокс Пенлеве); модель не может проследить падение</source>
        <translation>At a tilt of %1 degrees friction admits no motion of a rigid ladder (Painlevé&apos;s paradox); the model cannot follow the fall</translation>
    </message>
    <message>
        <source>Интегратор не удержал точность при наклоне %1 градусов</source>
        <translation>The integrator could not keep its accuracy at a tilt of %1 degrees</translation>
    </message>
    <message>
        <source>Уравнения падения не дали конечного значения при наклоне %1 градусов</source>
        <translation>The fall&apos;s equations gave no finite value at a tilt of %1 degrees</translation>
    </message>
    <message>
        <source>Коэффициент трения покоя о стену должен быть конечным числом</source>
        <translation>The wall&apos;s static friction coefficient must be a finite number</translation>
    </message>
    <message>
        <source>Коэффициент трения покоя о стену %1 не может быть меньше коэффициента скольжения %2</source>
        <translation>The wall&apos;s static friction coefficient %1 must not be less than its kinetic one %2</translation>
    </message>
    <message>
        <source>Коэффициент трения покоя о пол должен быть конечным числом</source>
        <translation>The floor&apos;s static friction coefficient must be a finite number</translation>
    </message>
    <message>
        <source>Коэффициент трения покоя о пол %1 не может быть меньше коэффициента скольжения %2</source>
        <translation>The floor&apos;s static friction coefficient %1 must not be less than its kinetic one %2</translation>
    </message>
    <message>
        <source>Масса лестницы должна быть конечным числом</source>
        <translation>The ladder&apos;s mass must be a finite number</translation>
    </message>
    <message>
        <source>Масса лестницы должна быть больше 0</source>
        <translation>The ladder&apos;s mass must be greater than 0</translation>
    </message>
    <message>
        <source>Масса человека должна быть конечным числом</source>
        <translation>The person&apos;s mass must be a finite number</translation>
    </message>
    <message>
        <source>Масса человека не может быть отрицательной</source>
        <translation>The person&apos;s mass must not be negative</translation>
    </message>
    <message>
        <source>Человек должен стоять на лестнице: ступенька должна быть не ниже 0 и не выше %1 м от низа</source>
        <translation>The person must stand on the ladder: the step must be at least 0 and at most %1 m from the foot</translation>
    </message>
    <message>
        <source>У лестницы должна быть хотя бы одна ступенька</source>
        <translation>The ladder must have at least one step</translation>
    </message>
</context>
<context>
    <name>RealFallController</name>
    <message>
        <source>Реальное падение</source>
        <translation>Real Fall</translation>
    </message>
    <message>
        <source>Реальное падение: путь ступеньки под тяжестью, с отрывом от стены</source>
        <translation>Real fall: the step&apos;s path under gravity, leaving the wall</translation>
    </message>
    <message>
        <source>Падение во времени</source>
        <translation>Fall in Time</translation>
    </message>
    <message>
        <source>Реального падения нет: %1.</source>
        <translation>No real fall: %1.</translation>
    </message>
</context>
<context>
    <name>SafeFile</name>
    <message>
        <source>Пустое имя файла</source>
        <translation>An empty file name</translation>
    </message>
    <message>
        <source>Имя нельзя записать в кодировке имён файлов</source>
        <translation>The name cannot be written in the file names&apos; encoding</translation>
    </message>
    <message>
        <source>Это не обычный файл</source>
        <translation>Not a regular file</translation>
    </message>
    <message>
        <source>Записано %1 байт из %2</source>
        <translation>%1 bytes of %2 written</translation>
    </message>
    <message>
        <source>Файл не записан</source>
        <translation>The file was not written</translation>
    </message>
    <message>
        <source>Нет места на диске</source>
        <translation>No space left on the disk</translation>
    </message>
    <message>
        <source>Превышена дисковая квота</source>
        <translation>Disk quota exceeded</translation>
    </message>
    <message>
        <source>Файл больше, чем позволено</source>
        <translation>The file is larger than allowed</translation>
    </message>
    <message>
        <source>Нет прав на запись</source>
        <translation>No permission to write</translation>
    </message>
    <message>
        <source>Диск только для чтения</source>
        <translation>The disk is read-only</translation>
    </message>
    <message>
        <source>Нет такой папки</source>
        <translation>No such folder</translation>
    </message>
    <message>
        <source>Часть пути не папка</source>
        <translation>A part of the path is not a folder</translation>
    </message>
    <message>
        <source>Это папка</source>
        <translation>It is a folder</translation>
    </message>
    <message>
        <source>Слишком длинное имя</source>
        <translation>The name is too long</translation>
    </message>
    <message>
        <source>Слишком много ссылок в пути</source>
        <translation>Too many links in the path</translation>
    </message>
    <message>
        <source>Открыто слишком много файлов</source>
        <translation>Too many open files</translation>
    </message>
    <message>
        <source>Не хватает памяти</source>
        <translation>Not enough memory</translation>
    </message>
    <message>
        <source>Ошибка ввода-вывода</source>
        <translation>Input/output error</translation>
    </message>
    <message>
        <source>Файл занят</source>
        <translation>The file is busy</translation>
    </message>
    <message>
        <source>Системная ошибка %1 (%2)</source>
        <translation>System error %1 (%2)</translation>
    </message>
    <message>
        <source>Файл не открыть</source>
        <translation>The file cannot be opened</translation>
    </message>
    <message>
        <source>Ошибка записи</source>
        <translation>Write error</translation>
    </message>
    <message>
        <source>Ошибка чтения</source>
        <translation>Read error</translation>
    </message>
    <message>
        <source>Не хватает ресурсов системы</source>
        <translation>Not enough system resources</translation>
    </message>
    <message>
        <source>Файл не переименовать</source>
        <translation>The file cannot be renamed</translation>
    </message>
    <message>
        <source>Файл не удалить</source>
        <translation>The file cannot be removed</translation>
    </message>
    <message>
        <source>Запись прервана</source>
        <translation>Writing was interrupted</translation>
    </message>
    <message>
        <source>Ошибка файла</source>
        <translation>File error</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>Не удалось сохранить файл «%1»: %2</source>
        <translation>Could not save the file “%1”: %2</translation>
    </message>
</context>
<context>
    <name>SafeFileSet</name>
    <message>
        <source>Прежний файл не сберечь: %1</source>
        <translation>The earlier file cannot be kept: %1</translation>
    </message>
    <message>
        <source>прежний файл «%1» сохранён как «%2»</source>
        <translation>the earlier file “%1” was kept as “%2”</translation>
    </message>
</context>
<context>
    <name>SweepController</name>
    <message>
        <source>наклон = </source>
        <translation>tilt = </translation>
    </message>
    <message>
        <source>Наклоны не совпадают с кривой</source>
        <translation>The tilts do not match the curve</translation>
    </message>
    <message>
        <source>силы: по условиям «Падения во времени», ещё не рассчитанного</source>
        <translation>forces: by the conditions of “Fall in Time”, not yet calculated</translation>
    </message>
    <message>
        <source>силы: трение не удержит лестницу при этом наклоне</source>
        <translation>forces: friction will not hold the ladder at this tilt</translation>
    </message>
</context>
<context>
    <name>TApplication</name>
    <message>
        <source>Недостаточно памяти</source>
        <translation>Out of memory</translation>
    </message>
    <message>
        <source>Неизвестная ошибка</source>
        <translation>Unknown error</translation>
    </message>
</context>
<context>
    <name>TChart</name>
    <message>
        <source>PDF, фон как на экране</source>
        <translation>PDF, background as on the screen</translation>
    </message>
    <message>
        <source>Копировать изображение</source>
        <translation>Copy Image</translation>
    </message>
    <message>
        <source>Копировать данные</source>
        <translation>Copy Data</translation>
    </message>
    <message>
        <source>Сохранить изображение…</source>
        <translation>Save Image…</translation>
    </message>
    <message>
        <source>Сохранить изображение в PNG, SVG или PDF</source>
        <translation>Save the image as PNG, SVG or PDF</translation>
    </message>
    <message>
        <source>Сохранить данные…</source>
        <translation>Save Data…</translation>
    </message>
    <message>
        <source>Сохранить точки в CSV</source>
        <translation>Save the points as CSV</translation>
    </message>
    <message>
        <source>Печать…</source>
        <translation>Print…</translation>
    </message>
    <message>
        <source>Напечатать график</source>
        <translation>Print the chart</translation>
    </message>
    <message>
        <source>Предварительный просмотр…</source>
        <translation>Print Preview…</translation>
    </message>
    <message>
        <source>Фон как на экране</source>
        <translation>Background as on the Screen</translation>
    </message>
    <message>
        <source>Печать и PDF на фоне графика, как на экране, а не на белой бумаге</source>
        <translation>Print and PDF on the chart&apos;s background, as on the screen, not on white paper</translation>
    </message>
    <message>
        <source>Сбросить масштаб</source>
        <translation>Reset Zoom</translation>
    </message>
    <message>
        <source>Вернуть масштаб по данным</source>
        <translation>Zoom back to the data</translation>
    </message>
    <message>
        <source>Сохранить изображение</source>
        <translation>Save Image</translation>
    </message>
    <message>
        <source>Сохранить данные</source>
        <translation>Save Data</translation>
    </message>
    <message>
        <source>Страница</source>
        <translation>Page</translation>
    </message>
</context>
<context>
    <name>TFallWindow</name>
    <message>
        <source>Падение во времени</source>
        <translation>Fall in Time</translation>
    </message>
    <message>
        <source>g, м/с²</source>
        <translation>g, m/s²</translation>
    </message>
    <message>
        <source>Рассчитать</source>
        <translation>Calculate</translation>
    </message>
    <message>
        <source>Наклон от вертикали</source>
        <translation>Tilt from the vertical</translation>
    </message>
    <message>
        <source>Высота верха (синяя), x низа (зелёная)</source>
        <translation>The top&apos;s height (blue), the foot&apos;s x (green)</translation>
    </message>
    <message>
        <source>м</source>
        <translation>m</translation>
    </message>
    <message>
        <source>Скорость верха (синяя), низа (зелёная)</source>
        <translation>The top&apos;s speed (blue), the foot&apos;s (green)</translation>
    </message>
    <message>
        <source>м/с</source>
        <translation>m/s</translation>
    </message>
    <message>
        <source>Сила стены (синяя), пола (зелёная)</source>
        <translation>The wall&apos;s force (blue), the floor&apos;s (green)</translation>
    </message>
    <message>
        <source>в весах</source>
        <translation>in weights</translation>
    </message>
    <message>
        <source>доли E₀</source>
        <translation>fractions of E₀</translation>
    </message>
    <message>
        <source>События; x, y и v — верха лестницы</source>
        <translation>Events; x, y and v are the ladder&apos;s top&apos;s</translation>
    </message>
    <message>
        <source>Событие</source>
        <translation>Event</translation>
    </message>
    <message>
        <source>t, с</source>
        <translation>t, s</translation>
    </message>
    <message>
        <source>x, м</source>
        <translation>x, m</translation>
    </message>
    <message>
        <source>y, м</source>
        <translation>y, m</translation>
    </message>
    <message>
        <source>v, м/с</source>
        <translation>v, m/s</translation>
    </message>
    <message>
        <source>траектория</source>
        <translation>trajectory</translation>
    </message>
    <message>
        <source>Падение не рассчитано: %1.</source>
        <translation>The fall was not calculated: %1.</translation>
    </message>
    <message>
        <source>Трение, тяжесть, массы</source>
        <translation>Friction, gravity, masses</translation>
    </message>
    <message>
        <source>μ покоя</source>
        <translation>μ static</translation>
    </message>
    <message>
        <source>μ скольжения</source>
        <translation>μ kinetic</translation>
    </message>
    <message>
        <source>о стену</source>
        <translation>at the wall</translation>
    </message>
    <message>
        <source>о пол</source>
        <translation>at the floor</translation>
    </message>
    <message>
        <source>Масса лестницы, кг</source>
        <translation>Ladder&apos;s mass, kg</translation>
    </message>
    <message>
        <source>Масса человека, кг</source>
        <translation>Person&apos;s mass, kg</translation>
    </message>
    <message>
        <source>μ покоя о стену</source>
        <translation>μ static at the wall</translation>
    </message>
    <message>
        <source>μ скольжения о стену</source>
        <translation>μ kinetic at the wall</translation>
    </message>
    <message>
        <source>μ покоя о пол</source>
        <translation>μ static at the floor</translation>
    </message>
    <message>
        <source>μ скольжения о пол</source>
        <translation>μ kinetic at the floor</translation>
    </message>
    <message>
        <source>Пусто: как коэффициент скольжения</source>
        <translation>Empty: as the kinetic coefficient</translation>
    </message>
    <message>
        <source>θ, °</source>
        <translation>θ, °</translation>
    </message>
    <message>
        <source>Энергия (синяя), трение (зелёная)</source>
        <translation>Energy (blue), friction (green)</translation>
    </message>
    <message>
        <source>L = %1 м, θ₀ = %2°, ступенька в %3 м от низа; μ о стену %4, μ о пол %5, g = %6 м/с²; μ покоя о стену %7, о пол %8; m = %9 кг, M = %10 кг</source>
        <translation>L = %1 m, θ₀ = %2°, the step %3 m from the foot; μ at the wall %4, μ at the floor %5, g = %6 m/s²; μ static at the wall %7, at the floor %8; m = %9 kg, M = %10 kg</translation>
    </message>
    <message>
        <source>Высота подъёма не рассчитана: %1.</source>
        <translation>How high one can climb was not calculated: %1.</translation>
    </message>
    <message>
        <source>Можно подняться до верха, ступеньки %1 из %1 (%2 м)</source>
        <translation>One can climb to the top, step %1 of %1 (%2 m)</translation>
    </message>
    <message>
        <source>Можно подняться до ступеньки %1 из %2 (%3 м); выше нужно μ покоя о пол %4</source>
        <translation>One can climb to step %1 of %2 (%3 m); higher needs a static μ at the floor of %4</translation>
    </message>
    <message>
        <source>Подняться нельзя: лестница скользит и с человеком у самого низа (нужно μ покоя о пол %1, а есть %2)</source>
        <translation>No climbing: the ladder slides even with the person at the very foot (it needs a static μ at the floor of %1, and has %2)</translation>
    </message>
    <message>
        <source>x чел., м</source>
        <translation>person&apos;s x, m</translation>
    </message>
    <message>
        <source>y чел., м</source>
        <translation>person&apos;s y, m</translation>
    </message>
    <message>
        <source>v чел., м/с</source>
        <translation>person&apos;s v, m/s</translation>
    </message>
    <message>
        <source>подъём</source>
        <translation>climb</translation>
    </message>
    <message>
        <source>Нужное μ покоя о пол</source>
        <translation>Static μ needed at the floor</translation>
    </message>
    <message>
        <source>s, м</source>
        <translation>s, m</translation>
    </message>
</context>
<context>
    <name>TForm1</name>
    <message>
        <source>траектория</source>
        <translation>trajectory</translation>
    </message>
</context>
</TS>
