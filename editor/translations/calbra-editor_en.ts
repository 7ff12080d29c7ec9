<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="fr_FR">
<context>
    <name>TLevelSet</name>
    <message>
        <source>Peindre</source>
        <translation>Paint</translation>
    </message>
    <message>
        <source>Ajouter un niveau</source>
        <translation>Add a level</translation>
    </message>
    <message>
        <source>Dupliquer le niveau</source>
        <translation>Duplicate the level</translation>
    </message>
    <message>
        <source>Supprimer le niveau</source>
        <translation>Delete the level</translation>
    </message>
    <message>
        <source>Effacer le niveau</source>
        <translation>Clear the level</translation>
    </message>
    <message>
        <source>Déplacer le niveau</source>
        <translation>Move the level</translation>
    </message>
    <message>
        <source>C&apos;est un dossier, pas un fichier de niveaux.</source>
        <translation>This is a folder, not a level-set file.</translation>
    </message>
    <message>
        <source>Ce n&apos;est pas un fichier ordinaire (tube, périphérique…) : il n&apos;est pas ouvert.</source>
        <translation>This is not a regular file (a pipe, a device…): it is not opened.</translation>
    </message>
    <message>
        <source>Ce fichier est trop grand pour un ensemble de niveaux (%1 octets ; au plus %2).</source>
        <translation>This file is too large for a level set (%1 bytes; at most %2).</translation>
    </message>
    <message>
        <source>Ce fichier est trop grand pour un ensemble de niveaux.</source>
        <translation>This file is too large for a level set.</translation>
    </message>
    <message>
        <source>Fin de fichier inattendue.</source>
        <translation>Unexpected end of file.</translation>
    </message>
    <message>
        <source>Le dossier %1 n&apos;est pas accessible en écriture : le fichier ne peut pas y être enregistré.</source>
        <translation>The folder %1 is not writable: the file cannot be saved there.</translation>
    </message>
</context>
<context>
    <name>TMainForm</name>
    <message>
        <source>1 poussée</source>
        <translation>1 push</translation>
    </message>
    <message>
        <source>%1 poussées</source>
        <translation>%1 pushes</translation>
    </message>
    <message>
        <source>« %1 »</source>
        <translation>“%1”</translation>
    </message>
    <message>
        <source>octet %1</source>
        <translation>byte %1</translation>
    </message>
    <message>
        <source>CALBRA - Éditeur de niveaux | </source>
        <translation>CALBRA - Level editor | </translation>
    </message>
    <message>
        <source>Tester ce niveau</source>
        <translation>Test this level</translation>
    </message>
    <message>
        <source>Arrêter le test</source>
        <translation>Stop the test</translation>
    </message>
    <message>
        <source>Nouvel ensemble de niveaux</source>
        <translation>New level set</translation>
    </message>
    <message>
        <source>Ouvrir</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Enregistrer</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Enregistrer sous</source>
        <translation>Save as</translation>
    </message>
    <message>
        <source>Mur</source>
        <translation>Wall</translation>
    </message>
    <message>
        <source>Flamme</source>
        <translation>Flame</translation>
    </message>
    <message>
        <source>Boule</source>
        <translation>Ball</translation>
    </message>
    <message>
        <source>Caisse</source>
        <translation>Crate</translation>
    </message>
    <message>
        <source>Sol vide</source>
        <translation>Empty floor</translation>
    </message>
    <message>
        <source>%1 (touche %2)</source>
        <translation>%1 (key %2)</translation>
    </message>
    <message>
        <source>Effacer ce niveau</source>
        <translation>Clear this level</translation>
    </message>
    <message>
        <source>Ajouter un niveau</source>
        <translation>Add a level</translation>
    </message>
    <message>
        <source>Supprimer ce niveau</source>
        <translation>Delete this level</translation>
    </message>
    <message>
        <source>Annuler la dernière modification</source>
        <translation>Undo the last change</translation>
    </message>
    <message>
        <source>Rétablir la modification annulée</source>
        <translation>Redo the change undone</translation>
    </message>
    <message>
        <source>Dupliquer ce niveau</source>
        <translation>Duplicate this level</translation>
    </message>
    <message>
        <source>Avancer ce niveau d&apos;une place</source>
        <translation>Move this level one place earlier</translation>
    </message>
    <message>
        <source>Reculer ce niveau d&apos;une place</source>
        <translation>Move this level one place later</translation>
    </message>
    <message>
        <source>Aller au niveau…</source>
        <translation>Go to level…</translation>
    </message>
    <message>
        <source>Vérifier tous les niveaux : pièces et solutions</source>
        <translation>Check every level: pieces and solutions</translation>
    </message>
    <message>
        <source>Résoudre : chercher la solution la plus courte de ce niveau</source>
        <translation>Solve: find the shortest solution of this level</translation>
    </message>
    <message>
        <source>Impasses : positions que l&apos;on peut atteindre depuis le départ et d&apos;où le niveau ne peut plus être résolu. Difficulté : le chiffre du solveur, croissant avec la difficulté.</source>
        <translation>Dead ends: positions that can be reached from the start and from which the level can no longer be solved. Difficulty: the solver&apos;s figure, rising with the difficulty.</translation>
    </message>
    <message>
        <source>Autres commandes</source>
        <translation>More commands</translation>
    </message>
    <message>
        <source>Jouer ce niveau dans le jeu en 3D</source>
        <translation>Play this level in the 3D game</translation>
    </message>
    <message>
        <source>Générer un niveau d&apos;une difficulté choisie</source>
        <translation>Generate a level of a chosen difficulty</translation>
    </message>
    <message>
        <source>Copier le niveau (aussi comme texte)</source>
        <translation>Copy the level (also as text)</translation>
    </message>
    <message>
        <source>Coller à la place de ce niveau</source>
        <translation>Paste in place of this level</translation>
    </message>
    <message>
        <source>Miroir gauche-droite</source>
        <translation>Mirror left-right</translation>
    </message>
    <message>
        <source>Miroir haut-bas</source>
        <translation>Mirror top-bottom</translation>
    </message>
    <message>
        <source>Demi-tour</source>
        <translation>Half turn</translation>
    </message>
    <message>
        <source>Jouer dans le jeu en 3D</source>
        <translation>Play in the 3D game</translation>
    </message>
    <message>
        <source>Générer…</source>
        <translation>Generate…</translation>
    </message>
    <message>
        <source>Fichiers récents</source>
        <translation>Recent files</translation>
    </message>
    <message>
        <source> ou </source>
        <translation> or </translation>
    </message>
    <message>
        <source>CALBRA 1.1
© L&apos;équipe CALBRA</source>
        <translation>CALBRA 1.1
© The CALBRA team</translation>
    </message>
    <message>
        <source>Niveau %1 / %2</source>
        <translation>Level %1 / %2</translation>
    </message>
    <message>
        <source>Êtes-vous sûr de vouloir supprimer ce niveau ?</source>
        <translation>Are you sure you want to delete this level?</translation>
    </message>
    <message>
        <source>Êtes-vous sûr de vouloir effacer ce niveau ?</source>
        <translation>Are you sure you want to clear this level?</translation>
    </message>
    <message>
        <source>Il manque la boule.</source>
        <translation>The ball is missing.</translation>
    </message>
    <message>
        <source>Vous avez oublié de mettre la caisse.</source>
        <translation>You forgot to put the crate.</translation>
    </message>
    <message>
        <source>Il n&apos;y a pas de flamme.</source>
        <translation>There is no flame.</translation>
    </message>
    <message>
        <source>Problème au niveau %1 :</source>
        <translation>Problem in level %1:</translation>
    </message>
    <message>
        <source>Aucune solution connue : cliquez d&apos;abord sur Résoudre.</source>
        <translation>No solution known: click Solve first.</translation>
    </message>
    <message>
        <source>Niveau réussi en </source>
        <translation>Level solved in </translation>
    </message>
    <message>
        <source>Poussées : %1</source>
        <translation>Pushes: %1</translation>
    </message>
    <message>
        <source>Solution jouée. F3 la rejoue.</source>
        <translation>Solution played. F3 plays it again.</translation>
    </message>
    <message>
        <source>Solution : étape %1 / %2 (F3 : suivante)</source>
        <translation>Solution: step %1 / %2 (F3: next)</translation>
    </message>
    <message>
        <source>
F3 : la solution pas à pas</source>
        <translation>
F3: the solution step by step</translation>
    </message>
    <message>
        <source>Utilisez « Enregistrer sous » pour choisir un autre dossier ou un autre nom.</source>
        <translation>Use “Save as” to choose another folder or another name.</translation>
    </message>
    <message>
        <source>Le dossier %1 n&apos;existe plus. </source>
        <translation>The folder %1 no longer exists. </translation>
    </message>
    <message>
        <source>Enregistrer les dernières modifications du nouvel ensemble de niveaux ?</source>
        <translation>Save the last changes to the new level set?</translation>
    </message>
    <message>
        <source>Enregistrer les dernières modifications de %1 ?</source>
        <translation>Save the last changes to %1?</translation>
    </message>
    <message>
        <source>Ce fichier est vide : il ne contient aucun niveau.</source>
        <translation>This file is empty: it holds no level.</translation>
    </message>
    <message>
        <source>Ce fichier ne contient aucun niveau complet : %1 octets, alors qu&apos;un niveau en occupe 192.</source>
        <translation>This file holds no whole level: %1 bytes, while a level takes 192.</translation>
    </message>
    <message>
        <source>Le fichier se termine par %1 octets qui ne forment pas un niveau complet (un niveau occupe 192 octets) : il a peut-être été tronqué. Seuls les %2 niveaux complets sont ouverts, et le prochain enregistrement supprimera ces %1 octets.</source>
        <translation>The file ends with %1 bytes that do not make a whole level (a level takes 192 bytes): it may have been cut short. Only the %2 whole levels are opened, and the next save will drop those %1 bytes.</translation>
    </message>
    <message>
        <source>%1 case(s) des niveaux %2 portent un code autre que les cinq cases connues (W, F, B, C, V) : elles sont dessinées comme « inconnu » (un point d&apos;interrogation). Un enregistrement les écrit telles quelles ; repeignez-les pour les remplacer. « Vérifier » les détaille.</source>
        <translation>%1 tile(s) of levels %2 hold a code other than the five known tiles (W, F, B, C, V): they are drawn as “unknown” (a question mark). A save writes them back as they are; paint over them to replace them. “Check” lists them.</translation>
    </message>
    <message>
        <source>La plupart des cases sont inconnues : ce fichier n&apos;est sans doute pas un ensemble de niveaux.</source>
        <translation>Most tiles are unknown: this file is probably not a level set.</translation>
    </message>
    <message>
        <source>Ce fichier semble abîmé : %1</source>
        <translation>This file seems damaged: %1</translation>
    </message>
    <message>
        <source>Rien n&apos;est modifié sur le disque tant que vous n&apos;enregistrez pas.</source>
        <translation>Nothing is changed on disk until you save.</translation>
    </message>
    <message>
        <source>Le nom du fichier est trop long : 32 caractères au plus, extension comprise (ici %1).</source>
        <translation>The file name is too long: 32 characters at most, extension included (here %1).</translation>
    </message>
    <message>
        <source>L&apos;ensemble est enregistré, mais le jeu ne le montrera pas : il lit les ensembles de niveaux du dossier %1. Pour y jouer, enregistrez-le dans ce dossier.</source>
        <translation>The set is saved, but the game will not show it: it reads its level sets from the folder %1. To play it, save it in that folder.</translation>
    </message>
    <message>
        <source>Recherche d&apos;une solution…</source>
        <translation>Looking for a solution…</translation>
    </message>
    <message>
        <source>Solveur introuvable</source>
        <translation>Solver not found</translation>
    </message>
    <message>
        <source>Le programme de résolution calbra-solve est introuvable : il est cherché à côté de l&apos;éditeur, dans %1, puis dans le PATH.</source>
        <translation>The solver calbra-solve was not found: it is looked for beside the editor, in %1, then on the PATH.</translation>
    </message>
    <message>
        <source>Le programme de résolution est introuvable : %1</source>
        <translation>The solver was not found: %1</translation>
    </message>
    <message>
        <source>Le solveur a échoué</source>
        <translation>The solver failed</translation>
    </message>
    <message>
        <source>Le programme de résolution %1 a échoué.</source>
        <translation>The solver %1 failed.</translation>
    </message>
    <message>
        <source>Recherche abandonnée : délai de %1 s dépassé</source>
        <translation>Search given up: the %1 s limit was reached</translation>
    </message>
    <message>
        <source>Niveau résoluble en </source>
        <translation>Level solvable in </translation>
    </message>
    <message>
        <source>%1 impasses</source>
        <translation>%1 dead ends</translation>
    </message>
    <message>
        <source>difficulté </source>
        <translation>difficulty </translation>
    </message>
    <message>
        <source>Niveau impossible à résoudre</source>
        <translation>Level impossible to solve</translation>
    </message>
    <message>
        <source>il manque la boule</source>
        <translation>the ball is missing</translation>
    </message>
    <message>
        <source>il manque la caisse</source>
        <translation>the crate is missing</translation>
    </message>
    <message>
        <source>il n&apos;y a pas de flamme</source>
        <translation>there is no flame</translation>
    </message>
    <message>
        <source>il y a %1 boules</source>
        <translation>there are %1 balls</translation>
    </message>
    <message>
        <source>il y a %1 caisses</source>
        <translation>there are %1 crates</translation>
    </message>
    <message>
        <source>Niveau injouable : </source>
        <translation>Level unplayable: </translation>
    </message>
    <message>
        <source>Recherche abandonnée : trop de positions</source>
        <translation>Search given up: too many positions</translation>
    </message>
    <message>
        <source>Le solveur n&apos;a rien répondu</source>
        <translation>The solver gave no answer</translation>
    </message>
    <message>
        <source>Niveau %1 : il y a %2 boules.</source>
        <translation>Level %1: there are %2 balls.</translation>
    </message>
    <message>
        <source>Niveau %1 : il y a %2 caisses.</source>
        <translation>Level %1: there are %2 crates.</translation>
    </message>
    <message>
        <source>Recherche des solutions des niveaux…</source>
        <translation>Looking for the levels&apos; solutions…</translation>
    </message>
    <message>
        <source>Annuler</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Vérification</source>
        <translation>Check</translation>
    </message>
    <message>
        <source>Le programme de résolution calbra-solve est introuvable : les solutions n&apos;ont pas été vérifiées.</source>
        <translation>The solver calbra-solve was not found: the solutions were not checked.</translation>
    </message>
    <message>
        <source>Le programme de résolution a échoué : les solutions n&apos;ont pas été vérifiées.</source>
        <translation>The solver failed: the solutions were not checked.</translation>
    </message>
    <message>
        <source>Délai dépassé : les solutions n&apos;ont pas toutes été vérifiées.</source>
        <translation>Time limit reached: not every solution was checked.</translation>
    </message>
    <message>
        <source>Vérification des solutions annulée.</source>
        <translation>Check of the solutions cancelled.</translation>
    </message>
    <message>
        <source>Niveau %1 : ce niveau n&apos;a pas de solution.</source>
        <translation>Level %1: this level has no solution.</translation>
    </message>
    <message>
        <source>Niveau %1 : injouable (%2).</source>
        <translation>Level %1: unplayable (%2).</translation>
    </message>
    <message>
        <source>L&apos;ensemble est enregistré sans cette vérification.</source>
        <translation>The set is saved without that check.</translation>
    </message>
    <message>
        <source>Vérification des niveaux :</source>
        <translation>Check of the levels:</translation>
    </message>
    <message>
        <source>Enregistrer quand même ?</source>
        <translation>Save anyway?</translation>
    </message>
    <message>
        <source>Niveau %1 : il manque la boule.</source>
        <translation>Level %1: the ball is missing.</translation>
    </message>
    <message>
        <source>Niveau %1 : il manque la caisse.</source>
        <translation>Level %1: the crate is missing.</translation>
    </message>
    <message>
        <source>Niveau %1 : il n&apos;y a pas de flamme.</source>
        <translation>Level %1: there is no flame.</translation>
    </message>
    <message>
        <source>Niveau %1 : %2 case(s) de code inconnu (%3).</source>
        <translation>Level %1: %2 tile(s) of unknown code (%3).</translation>
    </message>
    <message>
        <source>Le niveau est jouable et a une solution.</source>
        <translation>The level is playable and has a solution.</translation>
    </message>
    <message>
        <source>Les %1 niveaux sont jouables et ont une solution.</source>
        <translation>The %1 levels are playable and have a solution.</translation>
    </message>
    <message>
        <source>Niveau</source>
        <translation>Level</translation>
    </message>
    <message>
        <source>Le presse-papiers ne contient pas de niveau. Un niveau en texte tient en 12 lignes de 16 cases : # mur, . sol vide, F flamme, B boule, C caisse.</source>
        <translation>The clipboard holds no level. A level as text takes 12 lines of 16 tiles: # wall, . empty floor, F flame, B ball, C crate.</translation>
    </message>
    <message>
        <source>Coller</source>
        <translation>Paste</translation>
    </message>
    <message>
        <source>Le jeu est déjà lancé : quittez-le (Échap) avant d&apos;y jouer un autre niveau.</source>
        <translation>The game is already running: leave it (Esc) before playing another level in it.</translation>
    </message>
    <message>
        <source>Le jeu est introuvable : calbra-game (ou le lanceur calbra) est cherché à côté de l&apos;éditeur, dans %1, puis dans le PATH.</source>
        <translation>The game was not found: calbra-game (or the launcher calbra) is looked for beside the editor, in %1, then on the PATH.</translation>
    </message>
    <message>
        <source>Le niveau n&apos;a pas pu être préparé pour le jeu :</source>
        <translation>The level could not be prepared for the game:</translation>
    </message>
    <message>
        <source>Le jeu %1 n&apos;a pas pu être lancé :</source>
        <translation>The game %1 could not be started:</translation>
    </message>
    <message>
        <source>Le générateur calbra-level-search est introuvable : il est cherché à côté de l&apos;éditeur, dans %1, puis dans le PATH.</source>
        <translation>The generator calbra-level-search was not found: it is looked for beside the editor, in %1, then on the PATH.</translation>
    </message>
    <message>
        <source>Génération d&apos;un niveau…</source>
        <translation>Generating a level…</translation>
    </message>
    <message>
        <source>Générer un niveau</source>
        <translation>Generate a level</translation>
    </message>
    <message>
        <source>délai de %1 s dépassé.</source>
        <translation>the %1 s limit was reached.</translation>
    </message>
    <message>
        <source>il n&apos;a proposé aucun niveau.</source>
        <translation>it offered no level.</translation>
    </message>
    <message>
        <source>Le générateur n&apos;a pas fait de niveau de difficulté %1 à %2 :</source>
        <translation>The generator made no level of difficulty %1 to %2:</translation>
    </message>
    <message>
        <source>aucune impasse</source>
        <translation>no dead end</translation>
    </message>
    <message>
        <source>1 impasse</source>
        <translation>1 dead end</translation>
    </message>
</context>
<context>
    <name>TPrompts</name>
    <message>
        <source>Fichiers Niveaux (*.niv)</source>
        <translation>Level files (*.niv)</translation>
    </message>
    <message>
        <source>Confirmation</source>
        <translation>Confirmation</translation>
    </message>
    <message>
        <source>Oui</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>Non</source>
        <translation>No</translation>
    </message>
    <message>
        <source>Annuler</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Erreur</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Aller au niveau</source>
        <translation>Go to level</translation>
    </message>
    <message>
        <source>Numéro du niveau (de 0 à %1) :</source>
        <translation>Level number (from 0 to %1):</translation>
    </message>
    <message>
        <source>Avertissement</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Générer un niveau</source>
        <translation>Generate a level</translation>
    </message>
    <message>
        <source>Difficulté au moins :</source>
        <translation>Difficulty at least:</translation>
    </message>
    <message>
        <source>Difficulté au plus :</source>
        <translation>Difficulty at most:</translation>
    </message>
    <message>
        <source>Remplacer ce niveau</source>
        <translation>Replace this level</translation>
    </message>
    <message>
        <source>Dans un nouveau niveau après celui-ci</source>
        <translation>Into a new level after this one</translation>
    </message>
    <message>
        <source>Générer</source>
        <translation>Generate</translation>
    </message>
</context>
<context>
    <name>TSolveProcess</name>
    <message>
        <source>Le programme de résolution a écrit plus de %1 octets : il a été arrêté.</source>
        <translation>The solver wrote more than %1 bytes: it was stopped.</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Éditeur de niveaux pour le jeu CALBRA</source>
        <translation>Level editor for the game CALBRA</translation>
    </message>
    <message>
        <source>Ensemble de niveaux à ouvrir (.niv)</source>
        <translation>Level set to open (.niv)</translation>
    </message>
</context>
</TS>
